/*
 * Reads the connections file into a list of links between program variables and a unit's
 * variables, refusing the file at its first fault. The bytes become rows of cells that remember
 * their line and column, then the header is checked, and then each row in turn. Both names of a
 * row are looked up on both sides before its direction is chosen, since one name may exist in the
 * program and in the unit. Type, direction and double-setting checks follow from that choice, and
 * a fault is reported at the cell that caused it.
 */
#include "connection_file.h"

#include <csv.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "text/blank.h"
#include "variable_name.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

struct Cell {
  std::string text;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// The rows of a small CSV text, each cell with the line and column it starts at. libcsv is fed
// one byte at a time so that each cell's place is known: the file is small.
struct CsvRows {
  std::vector<std::vector<Cell>> rows;
  std::vector<Cell> row;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  Cell start;  // where the cell being read began
  // Set by the feeding loop when a cell opens and cleared by the two callbacks, which libcsv calls
  // from inside csv_parse and csv_fini.
  bool inCell = false;

  static void onField(void* text, std::size_t size, void* data) {
    auto* self = static_cast<CsvRows*>(data);
    Cell cell = self->start;
    // The size is passed on, so the text does not depend on a terminating null.
    cell.text.assign(static_cast<const char*>(text), size);
    self->row.push_back(std::move(cell));
    self->inCell = false;
  }
  static void onRow(int /*terminator*/, void* data) {
    auto* self = static_cast<CsvRows*>(data);
    self->rows.push_back(std::move(self->row));
    // A moved-from vector has an unspecified content, so it is cleared before the next row fills
    // it.
    self->row.clear();
    self->inCell = false;
  }
};

// csv_free releases the buffer inside the parser but not the struct, which was allocated with new
// and needs its own delete.
struct CsvFree {
  void operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
  }
};

bool parseRows(std::string_view bytes, const std::string& file, CsvRows* rows, std::string* error) {
  std::unique_ptr<csv_parser, CsvFree> parser(new csv_parser);
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
    parser.reset();
    *error = msg::scenarioError(file, 1, 1, msg::kOutOfMemory);
    return false;
  }
  // libcsv drops these two characters around an unquoted cell. The cell's recorded column still
  // counts them, as it is taken where the cell opens.
  csv_set_space_func(parser.get(), [](unsigned char c) { return c == ' ' || c == '\t' ? 1 : 0; });
  for (const char c : bytes) {
    // Must come before csv_parse, because the byte that ends a cell makes libcsv call onField at
    // once, and that copies `start`. Line ends open no cell, so the `\n` of a `\r\n` pair adds
    // nothing.
    if (!rows->inCell && c != '\n' && c != '\r') {
      rows->start = Cell{std::string(), rows->line, rows->column};
      rows->inCell = true;
    }
    // csv_parse returns how many bytes it consumed; anything but 1 means that this byte was
    // refused.
    if (csv_parse(parser.get(), &c, 1, CsvRows::onField, CsvRows::onRow, rows) != 1) {
      *error =
          msg::scenarioError(file, rows->line, rows->column, csv_strerror(csv_error(parser.get())));
      return false;
    }
    // An empty cell has no byte of its own to mark its place, so the place is set at the comma
    // before it: in `a,b,,x` the third cell starts at column 5.
    if (c == ',') {
      rows->start = Cell{std::string(), rows->line, rows->column + 1};
      rows->inCell = true;
    }
    if (c == '\n') {
      ++rows->line;
      rows->column = 1;
    } else {
      ++rows->column;
    }
  }
  // Delivers the last row when the text does not end in a line end, and refuses a quoted cell that
  // is still open.
  if (csv_fini(parser.get(), CsvRows::onField, CsvRows::onRow, rows) != 0) {
    *error =
        msg::scenarioError(file, rows->line, rows->column, csv_strerror(csv_error(parser.get())));
    return false;
  }
  return true;
}

// Gives `otherwise` for an empty text and nothing for one that is not entirely a finite number.
// "fast" stops the conversion at its first letter, "1e999" sets errno, and "inf" converts but
// fails isfinite.
std::optional<double> readNumber(const std::string& text, double otherwise) {
  if (text.empty()) return otherwise;
  // strtod leaves errno alone on success, so an old value would look like a failure.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || errno != 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

// One name of a row: the program's variable, the unit's, or both.
struct NameSide {
  std::optional<std::size_t> program;
  std::optional<std::size_t> unit;
  std::string ambiguous;  // the program's candidates
};

// Fills in each side that knows the name and returns true when at least one does; on false
// `problem` holds the message. Finding both is not an error here, since the caller settles it from
// the row's other name.
bool lookUp(const Cell& cell, const Variables& variables, const fmi::ModelDescription& unit,
            ColumnResolver* resolver, NameSide* side, std::string* problem) {
  constexpr std::string_view kPrefix = "plant.";
  if (cell.text.compare(0, kPrefix.size(), kPrefix) == 0) {
    // The 6 is the length of the prefix. When the unit has no such variable, the whole text is
    // tried as an ordinary name below.
    if (const fmi::ScalarVariable* v = unit.find(std::string_view(cell.text).substr(6))) {
      // The index is the distance from the first element, which relies on find returning a pointer
      // into `unit.variables`.
      side->unit = static_cast<std::size_t>(v - unit.variables.data());
      return true;
    }
  }
  if (const fmi::ScalarVariable* v = unit.find(cell.text))
    side->unit = static_cast<std::size_t>(v - unit.variables.data());
  NameLookup lookup = findVariable(variables, cell.text);
  // The resolver is asked only about a name that neither side has. If it fails with a message the
  // row fails; if it fails without one, the name ends as unknown below.
  if (lookup.outcome == NameLookup::Outcome::unknown && resolver != nullptr && !side->unit) {
    if (resolver->resolve(cell.text, &lookup.variable, problem)) {
      lookup.outcome = NameLookup::Outcome::found;
    } else if (!problem->empty()) {
      return false;
    }
  }
  if (lookup.outcome == NameLookup::Outcome::found) side->program = lookup.variable;
  // An ambiguous program name is a fault only when the unit lacks the name; otherwise the unit's
  // variable stands alone.
  if (lookup.outcome == NameLookup::Outcome::ambiguous && !side->unit) {
    *problem = msg::connectAmbiguous(cell.text, lookup.candidates);
    return false;
  }
  if (!side->program && !side->unit) {
    *problem = msg::connectUnknown(cell.text);
    return false;
  }
  return true;
}

}  // namespace

// Rows are appended as they pass, so after a failure `connections` still holds those before the
// faulty one, and the caller has to go by the return value.
bool readConnections(std::string_view bytes, const std::string& displayName,
                     const Variables& variables, const fmi::ModelDescription& unit,
                     ColumnResolver* resolver, std::vector<Connection>* connections,
                     std::string* error) {
  CsvRows rows;
  if (!parseRows(bytes, displayName, &rows, error)) return false;
  auto failAt = [&](const Cell& cell, const std::string& text) {
    *error = msg::scenarioError(displayName, cell.line, cell.column, text);
    return false;
  };
  if (rows.rows.empty()) {
    *error = msg::scenarioError(displayName, 1, 1, msg::kConnectHeader);
    return false;
  }
  const std::vector<Cell>& header = rows.rows.front();
  const char* expected[] = {"from", "to", "gain", "offset", "saturate"};
  if (header.size() < 4 || header.size() > 5) return failAt(header.front(), msg::kConnectHeader);
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (text::trimBlanks(header[i].text) != expected[i])
      return failAt(header[i], msg::kConnectHeader);
  }
  // The row that sets each program input and each unit input, so that none is set twice.
  std::vector<std::uint32_t> programSetAt(variables.size(), 0);
  // 0 means not yet set, which works because lines count from 1.
  std::vector<std::uint32_t> unitSetAt(unit.variables.size(), 0);
  for (std::size_t r = 1; r < rows.rows.size(); ++r) {
    const std::vector<Cell>& row = rows.rows[r];
    if (row.size() == 1 && row[0].text.empty()) continue;
    // The saturate cell may be left off.
    if (row.size() != header.size() && row.size() != 4)
      return failAt(row.front(), msg::kConnectColumns);
    // The row has at least four cells from here on, so the fixed indices 0 to 3 below are in
    // range.
    NameSide from;
    NameSide to;
    std::string problem;
    if (!lookUp(row[0], variables, unit, resolver, &from, &problem)) return failAt(row[0], problem);
    if (!lookUp(row[1], variables, unit, resolver, &to, &problem)) return failAt(row[1], problem);
    // A variable added by the resolver during the lookups has an index past the end of the table
    // as first sized.
    programSetAt.resize(variables.size(), 0);
    Connection connection;
    connection.line = row[0].line;
    // Each side is the program's or the unit's; a name both have is read as the other side
    // leaves it.
    if (from.unit && (!from.program || (to.program && !to.unit))) {
      // Reached when `from` can only be the unit's, or when both sides have it and `to` is the
      // program's alone, as in `speed,enable` with a `speed` on both sides.
      if (!to.program) return failAt(row[1], msg::kConnectNoProgram);
      connection.intoUnit = false;
      connection.unitVariable = *from.unit;
      connection.variable = *to.program;
    } else if (from.program) {
      // If both names exist on both sides the row lands here, so `mode,mode` leads from the
      // program into the unit.
      if (!to.unit) return failAt(row[1], msg::kConnectNoUnit);
      connection.intoUnit = true;
      connection.variable = *from.program;
      connection.unitVariable = *to.unit;
    } else {
      return failAt(row[0], msg::kConnectNoProgram);
    }
    const fmi::ScalarVariable& u = unit.variables[connection.unitVariable];
    const Variable& v = variables[connection.variable];
    const Cell& unitCell = connection.intoUnit ? row[1] : row[0];
    const Cell& programCell = connection.intoUnit ? row[0] : row[1];
    if (u.type == fmi::VariableType::other) return failAt(unitCell, msg::connectUnitType(u.name));
    if (connection.intoUnit) {
      if (u.causality != fmi::Causality::input)
        return failAt(unitCell, msg::connectNotUnitInput(u.name));
      // Only a Boolean may set a Boolean, here and in the other direction below. The reverse is
      // allowed: a Boolean may feed a number.
      if (u.type == fmi::VariableType::boolean && !v.isBoolean)
        return failAt(programCell, msg::connectIntoBoolean(programCell.text, unitCell.text));
      if (unitSetAt[connection.unitVariable] != 0)
        return failAt(unitCell,
                      msg::connectTwice(unitCell.text, unitSetAt[connection.unitVariable]));
      unitSetAt[connection.unitVariable] = connection.line;
    } else {
      if (u.causality != fmi::Causality::output)
        return failAt(unitCell, msg::connectNotUnitOutput(u.name));
      if (v.direction == Direction::output)
        return failAt(programCell, msg::connectNotProgramInput(programCell.text));
      if (v.isConstant) return failAt(programCell, msg::connectConstant(programCell.text));
      if (v.isBoolean && u.type != fmi::VariableType::boolean)
        return failAt(unitCell, msg::connectIntoBoolean(unitCell.text, programCell.text));
      if (programSetAt[connection.variable] != 0)
        return failAt(programCell,
                      msg::connectTwice(programCell.text, programSetAt[connection.variable]));
      programSetAt[connection.variable] = connection.line;
    }
    // An empty cell means a gain of 1 or an offset of 0, which leave the value as it is. Trimming
    // matters for quoted cells, whose trailing blanks would make readNumber refuse them.
    const std::optional<double> gain = readNumber(std::string(text::trimBlanks(row[2].text)), 1);
    if (!gain) return failAt(row[2], msg::connectNotNumber("gain", row[2].text));
    const std::optional<double> offset = readNumber(std::string(text::trimBlanks(row[3].text)), 0);
    if (!offset) return failAt(row[3], msg::connectNotNumber("offset", row[3].text));
    connection.gain = *gain;
    connection.offset = *offset;
    if (row.size() == 5) {  // with a header of five
      // An empty cell counts as "no", the same as a row that leaves the cell off.
      const std::string_view saturate = text::trimBlanks(row[4].text);
      if (saturate != "yes" && saturate != "no" && !saturate.empty())
        return failAt(row[4], msg::connectSaturate(row[4].text));
      connection.saturate = saturate == "yes";
    }
    connections->push_back(connection);
  }
  return true;
}

}  // namespace vmmsim
