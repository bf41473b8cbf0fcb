// vmmsim's stimulus and expectations reader on one file's bytes (a first byte below "M" chooses
// expectations). Whatever it reads must be sound for the variables' types, every error must point
// into the file, and a scenario read must read back the same when written again plainly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "scenario_file.h"
#include "value.h"
#include "variable_name.h"

using vmmsim::Direction;
using vmmsim::Scenario;
using vmmsim::ScenarioCell;
using vmmsim::ScenarioKind;
using vmmsim::Variable;
using vmmsim::Variables;

namespace {

// Covers sizes 1, 2, 4 and 8, signed and unsigned values and all three directions. The name speed
// belongs to both an input and an output, so a name alone does not settle which variable is meant.
Variables variables() {
  Variables list(7);
  list[0] = {"speed", Direction::input, 2, true, 0x100, 0x2001, 1};
  list[1] = {"mode", Direction::input, 1, false, 0x102, 0x2001, 2};
  list[2] = {"big", Direction::input, 8, false, 0x108, 0x2001, 3};
  list[3] = {"count", Direction::input, 8, true, 0x110, 0x2001, 4};
  list[4] = {"speed", Direction::output, 2, true, 0x118, 0x2100, 1};
  list[5] = {"torque", Direction::output, 4, true, 0x11c, 0x2100, 2};
  list[6] = {"sum", Direction::inOut, 4, false, 0x120, 0x2200, 10};
  return list;
}

// Values travel as 64-bit patterns, with signed ones sign-extended. For a signed size of 2 the
// limit is 32768: -1, held as 64 set bits, fits, while 0xFFFF reads as 65535 and does not.
bool fitsType(const Variable& variable, std::uint64_t value) {
  // Every 64-bit pattern fits eight bytes, and the shift by 64 that would follow for an unsigned
  // value is undefined.
  if (variable.size == 8) return true;
  const unsigned bits = variable.size * 8;
  if (!variable.isSigned) return value >> bits == 0;
  const auto signedValue = static_cast<std::int64_t>(value);
  const std::int64_t limit = std::int64_t{1} << (bits - 1);
  return signedValue >= -limit && signedValue < limit;
}

// Lines end at LF, CR LF or a lone CR.
std::size_t lineCount(const std::string& text) {
  // Starts at one, so an empty text has one line and a final line end is followed by one more,
  // empty line.
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR directly before an LF is left to that LF to count: "a\r\nb\rc" gives 1 + 1 + 1 = 3
    // lines.
    lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  }
  return lines;
}

void checkSound(const Scenario& scenario, const Variables& list, ScenarioKind kind,
                std::size_t lines) {
  for (std::size_t r = 0; r < scenario.rows.size(); ++r) {
    const vmmsim::ScenarioRow& row = scenario.rows[r];
    // Strictly greater, so a repeated cycle fails as well as a falling one.
    require(r == 0 || row.cycle > scenario.rows[r - 1].cycle, "the cycles rise");
    require(row.line >= 2 && row.line <= lines, "a row's line is in the file");
    for (const ScenarioCell& cell : row.cells) {
      // Has to hold before the next line uses the index on the list.
      require(cell.variable < list.size(), "a cell names a variable");
      const Variable& variable = list[cell.variable];
      require(fitsType(variable, cell.low) && fitsType(variable, cell.high),
              "a value fits its type");
      if (kind == ScenarioKind::stimulus) {
        require(variable.direction != Direction::output, "a stimulus sets no output");
        require(cell.low == cell.high, "a stimulus sets values");
      } else {
        require(!cell.text.empty(), "the text is kept");
        // Each end is tested as a value against the range itself, under the variable's type.
        // Comparing the raw numbers would not do: in -5..3 the low end, sign-extended, is the
        // larger unsigned number.
        require(vmmsim::inRange(variable.type(), cell.low, cell.low, cell.high) &&
                    vmmsim::inRange(variable.type(), cell.high, cell.low, cell.high),
                "a range holds its ends");
      }
      require(cell.line >= 2 && cell.line <= lines && cell.column >= 1, "a cell is in the file");
    }
  }
}

// The scenario written plainly: names as the trace writes them, values in decimal.
std::string rewritten(const Scenario& scenario, const Variables& list) {
  // Both kinds are written the same way. A stimulus has equal ends in each cell, so it comes out
  // without any "..".
  std::string text = "cycle";
  for (const std::uint32_t variable : scenario.columns) {
    text += "," + vmmsim::columnName(list, variable);
  }
  text += "\n";
  for (const vmmsim::ScenarioRow& row : scenario.rows) {
    // One slot for each column, empty at first. A column without a cell in this row still gets its
    // comma, which keeps later values in place: with columns speed and mode, a row at cycle 5 that
    // only sets mode to 1 becomes "5,,1".
    std::vector<std::string> cells(scenario.columns.size());
    for (const ScenarioCell& cell : row.cells) {
      const Variable& variable = list[cell.variable];
      // Cells hold a variable's index, not a column position, so the position is looked up. The
      // search has no end test and relies on each cell's variable being among the columns.
      std::size_t column = 0;
      while (scenario.columns[column] != cell.variable) ++column;
      // Equal ends are written as one value, so a range 3..3 comes back as 3. The caller compares
      // the ends and not the text, so both forms count as the same.
      cells[column] = vmmsim::decimalText(variable.type(), cell.low);
      if (cell.high != cell.low)
        cells[column] += ".." + vmmsim::decimalText(variable.type(), cell.high);
    }
    text += std::to_string(row.cycle);
    for (const std::string& cell : cells) text += "," + cell;
    text += "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is nothing to choose the kind by.
  if (size == 0) return 0;
  const ScenarioKind kind = data[0] < 'M' ? ScenarioKind::expectations : ScenarioKind::stimulus;
  // Built from pointer and length, so zero bytes stay in the text; a one-byte input gives an empty
  // file.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const Variables list = variables();
  Scenario scenario;
  std::string error;
  if (!vmmsim::parseScenario(text, "f.csv", kind, list, &scenario, &error)) {
    require(error.rfind("f.csv:", 0) == 0, "an error names the file");
    require(error.find('\n') == std::string::npos, "an error is one line");
    // The prefix "f.csv:" takes six characters, so the line number starts at index 6. In
    // "f.csv:12:3: error: x" the next colon is at 8 and the two characters between are "12". If no
    // digits stand there, stoul throws and the run ends as a failure too.
    const std::size_t colon = error.find(':', 6);
    const unsigned long line = std::stoul(error.substr(6, colon - 6));
    require(line >= 1 && line <= lineCount(text), "an error's line is in the file");
    require(error.find(": error: ", colon) != std::string::npos, "an error says so");
    return 0;
  }
  // Must come before the rewriting, which indexes the list with each cell's variable unchecked.
  checkSound(scenario, list, kind, lineCount(text));

  const std::string again = rewritten(scenario, list);
  Scenario reread;
  // Read with the same kind and variables as the first time, so a difference can only come from
  // the writing or the reading.
  require(vmmsim::parseScenario(again, "g.csv", kind, list, &reread, &error),
          "a scenario written plainly reads back");
  require(reread.columns == scenario.columns, "the columns read back");
  // The counts must agree before the loop, which uses one index for both row lists; the cell
  // counts below are compared for the same reason.
  require(reread.rows.size() == scenario.rows.size(), "the rows read back");
  for (std::size_t r = 0; r < reread.rows.size(); ++r) {
    const std::vector<ScenarioCell>& cells = scenario.rows[r].cells;
    const std::vector<ScenarioCell>& readBack = reread.rows[r].cells;
    require(reread.rows[r].cycle == scenario.rows[r].cycle, "the cycles read back");
    require(readBack.size() == cells.size(), "the cells read back");
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // Text, line and column of a cell are not compared, because the plain form may change them.
      require(readBack[c].variable == cells[c].variable && readBack[c].low == cells[c].low &&
                  readBack[c].high == cells[c].high,
              "the values read back");
    }
  }
  return 0;
}
