/*
 * Reads a stimulus or an expectations file in CSV form into a Scenario, and tests values against
 * the expectations read. parseScenario takes the text from memory and readScenarioFile takes it
 * from disk in blocks; both drive a ScenarioParser through start, feed and finish, in that order.
 * libcsv calls back for each cell and row, the first row that is not blank becomes the header, and
 * later ones are checked against it. The first error is kept with its position and stops the
 * reading. Cell values and the values compared with them pass through the same extension to 64
 * bits, so they can be compared directly.
 */
#include "scenario_file.h"

#include <csv.h>

#include <cstdio>
#include <limits>
#include <memory>

#include "variable_name.h"

namespace vmmsim {

// The messages, each the text after "FILE:LINE:COL: error: ".
namespace {

// Text from the file in quotes, its control characters escaped so that a message stays on its
// line (a quoted cell can hold a line break).
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (const char c : text) {
    // As a plain char, a byte from 0x80 up could be negative and be taken for a control character.
    // This way UTF-8 text passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      result += c;
    } else {
      const char* digits = "0123456789abcdef";
      // A line feed, for example, becomes the four characters \x0a.
      result += "\\x";
      result += digits[byte >> 4];
      result += digits[byte & 15];
    }
  }
  return result + "'";
}

// The size is in bytes and the name gives bits: a signed variable of size 2 is "S16".
std::string typeName(const Variable& variable) {
  return std::string(variable.isSigned ? "S" : "U") + std::to_string(variable.size * 8);
}

// Defined in the second unnamed namespace block below, which is the same namespace. The
// out-of-range message already needs them here.
std::string minimumText(const Variable& variable);
std::string maximumText(const Variable& variable);

std::string lineTooLongMessage() {
  return "the line is longer than " + std::to_string(kMaxScenarioLineBytes) +
         " bytes; is this a CSV file?";
}
std::string nulByteMessage() { return "a NUL byte: this is not a CSV text file"; }
std::string semicolonMessage() {
  return "the file is separated by ';': save it with ',' between the cells";
}
std::string malformedQuotesMessage() {
  return "a quoted cell is not closed, or text follows its closing quote";
}
std::string missingCycleMessage(const std::string& first) {
  return "the first column must be 'cycle', not " + quoted(first);
}
std::string unknownNameMessage(const std::string& name, const std::string& known) {
  return "unknown name " + quoted(name) + "; the known ones: " + known;
}
std::string ambiguousNameMessage(const std::string& name, const std::string& candidates) {
  return quoted(name) + " names more than one variable; write one of: " + candidates;
}
std::string outputInStimulusMessage(const std::string& name) {
  return quoted(name) + " is an output; a stimulus sets only inputs and in-/outputs";
}
// firstColumn is a byte position on the header's line, like the column in the message prefix, not
// the number of a cell.
std::string repeatedColumnMessage(const std::string& name, std::uint32_t firstColumn) {
  return quoted(name) + " is a repeated column: the variable is already at column " +
         std::to_string(firstColumn);
}
std::string cellCountMessage(std::size_t cells, std::size_t expected) {
  return "the row has " + std::to_string(cells) + (cells == 1 ? " cell" : " cells") +
         ", the header " + std::to_string(expected);
}
std::string missingCycleValueMessage() { return "the row has no cycle"; }
std::string cycleNotNumberMessage(const std::string& text) {
  return quoted(text) + " is not a cycle number";
}
std::string cyclesNotRisingMessage(std::uint64_t cycle, std::uint64_t previous) {
  return "cycle " + std::to_string(cycle) + " follows cycle " + std::to_string(previous) +
         ": the cycles must rise";
}
std::string notNumberMessage(const std::string& text) { return quoted(text) + " is not a number"; }
std::string rangeInStimulusMessage(const std::string& text) {
  return quoted(text) + " is a range; a stimulus sets values";
}
std::string outOfRangeMessage(const std::string& text, const std::string& name,
                              const Variable& variable) {
  return quoted(text) + " does not fit " + name + ", a " + typeName(variable) + " (" +
         minimumText(variable) + ".." + maximumText(variable) + ")";
}
std::string emptyRangeMessage(const std::string& text) {
  return "the range " + quoted(text) + " is empty: its low end is above its high end";
}
std::string cannotOpenMessage() { return "the file cannot be opened"; }
std::string cannotReadMessage() { return "the file cannot be read"; }
std::string outOfMemoryMessage() { return "out of memory"; }

}  // namespace

namespace {

// A full-width variable is handled apart, because shifting a 64-bit value by 64 is undefined. Size
// 2 gives 0xffff.
std::uint64_t widthMask(const Variable& variable) {
  return variable.size >= 8 ? std::numeric_limits<std::uint64_t>::max()
                            : (std::uint64_t{1} << (variable.size * 8)) - 1;
}

// The bits of the variable's width, sign-extended for a signed type.
std::uint64_t extend(const Variable& variable, std::uint64_t bits) {
  bits &= widthMask(variable);
  // At 8 bytes there are no higher bits to fill. In one byte, 0xff becomes 64 one bits (-1) when
  // signed and stays 255 when unsigned.
  if (variable.isSigned && variable.size < 8) {
    const std::uint64_t sign = std::uint64_t{1} << (variable.size * 8 - 1);
    if (bits & sign) bits |= ~widthMask(variable);
  }
  return bits;
}

std::string minimumText(const Variable& variable) {
  if (!variable.isSigned) return "0";
  // Half the mask plus one is the pattern with only the sign bit set: 0x80 for one byte, which
  // decimalValue extends and prints as -128.
  return decimalValue(variable, (widthMask(variable) >> 1) + 1);
}

std::string maximumText(const Variable& variable) {
  return decimalValue(variable, variable.isSigned ? widthMask(variable) >> 1 : widthMask(variable));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text) {
  // Only blanks at the two ends go; line breaks and blanks inside the text stay. Text of blanks
  // alone gives an empty string.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// An unsigned number, decimal or "0x" hex, that fits 64 bits; `hex` tells which it was.
bool parseUnsigned(const std::string& text, std::uint64_t* value, bool* hex, bool* overflow) {
  *overflow = false;
  *hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::size_t start = *hex ? 2 : 0;
  // Refuses empty text. A bare "0x" is too short to count as hex and fails below, at the x.
  if (text.size() == start) return false;
  const std::uint64_t base = *hex ? 16 : 10;
  std::uint64_t result = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    std::uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint64_t>(c - '0');
    } else if (*hex && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint64_t>(c - 'a' + 10);
    } else if (*hex && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint64_t>(c - 'A' + 10);
    } else {
      return false;
    }
    // Tested before the multiplication, which could wrap: after 1844674407370955161 the digit 5
    // still fits and 6 does not. The scan goes on after an overflow, so that a later stray
    // character still makes the text no number at all rather than one too large.
    if (result > (std::numeric_limits<std::uint64_t>::max() - digit) / base) *overflow = true;
    result = result * base + digit;
  }
  *value = result;
  return true;
}

// Kept apart because the two failures lead to different messages; only outOfRange names the
// variable's type and limits.
enum class ValueOutcome { ok, notNumber, outOfRange };

// A value of the variable's type: decimal (negative for a signed type) or hex as the bit pattern
// of its width. The result is extended as ScenarioCell keeps it.
ValueOutcome parseValue(const std::string& text, const Variable& variable, std::uint64_t* value) {
  // Only one minus sign is taken off, and parseUnsigned accepts no sign, so "--5" and "+5" are not
  // numbers.
  const bool negative = !text.empty() && text[0] == '-';
  std::uint64_t magnitude = 0;
  bool hex = false;
  bool overflow = false;
  if (!parseUnsigned(negative ? text.substr(1) : text, &magnitude, &hex, &overflow))
    return ValueOutcome::notNumber;
  if (negative && hex) return ValueOutcome::notNumber;
  if (overflow) return ValueOutcome::outOfRange;
  const std::uint64_t mask = widthMask(variable);
  if (hex) {
    // Hex is limited by the width, not by the signed maximum: for a signed byte 0xff is accepted
    // and means -1, while 0x1ff is out of range.
    if (magnitude > mask) return ValueOutcome::outOfRange;
    *value = extend(variable, magnitude);
    return ValueOutcome::ok;
  }
  if (!variable.isSigned) {
    // "-0" is accepted for an unsigned variable, as its value is 0.
    if (negative && magnitude != 0) return ValueOutcome::outOfRange;
    if (magnitude > mask) return ValueOutcome::outOfRange;
    *value = magnitude;
    return ValueOutcome::ok;
  }
  const std::uint64_t largest = mask >> 1;  // the signed maximum
  // The negative side reaches one further: a signed byte takes 127 and -128. The negation below is
  // done on unsigned bits, so even the lowest 64-bit value causes no signed overflow.
  if (magnitude > largest + (negative ? 1 : 0)) return ValueOutcome::outOfRange;
  *value = negative ? ~magnitude + 1 : magnitude;
  return ValueOutcome::ok;
}

// Both values must already be extended to 64 bits. The signed case needs its own comparison, since
// -1 is held as 64 one bits and would otherwise be the largest value.
bool lessThan(const Variable& variable, std::uint64_t a, std::uint64_t b) {
  if (variable.isSigned) return static_cast<std::int64_t>(a) < static_cast<std::int64_t>(b);
  return a < b;
}

// A cell as libcsv delivered it, trimmed, with the position that error messages point at.
struct Field {
  std::string text;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// csv_free releases the buffers that libcsv allocated inside the parser but not the structure
// itself, which start() creates with new.
struct CsvParserCloser {
  void operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
  }
};

// Feeds the bytes to libcsv one at a time, so that each cell's line and column are known when
// libcsv hands it over.
class ScenarioParser {
 public:
  ScenarioParser(const std::string& displayName, ScenarioKind kind, const Variables& variables,
                 Scenario* scenario)
      : displayName_(displayName), kind_(kind), variables_(variables), scenario_(scenario) {
    *scenario_ = Scenario();
  }

  bool start() {
    parser_.reset(new csv_parser);
    // CSV_STRICT makes misplaced quotes an error, and CSV_STRICT_FINI makes csv_fini refuse a
    // quote that is still open at the end of the data.
    if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
      parser_.reset();
      return fail(1, 1, outOfMemoryMessage());
    }
    return true;
  }

  bool feed(const char* data, std::size_t size) {
    std::size_t i = 0;
    // A UTF-8 byte order mark is looked for only at the start of the first block. Its three bytes
    // are skipped without being counted, so the first character after it is column 1.
    if (atStart_) {
      atStart_ = false;
      if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
          static_cast<unsigned char>(data[1]) == 0xBB &&
          static_cast<unsigned char>(data[2]) == 0xBF)
        i = 3;
    }
    for (; i < size && !failed_; ++i) {
      const char c = data[i];
      ++column_;
      if (c == '\0') return fail(line_, column_, nulByteMessage());
      if (c != '\n' && c != '\r' && ++lineBytes_ > kMaxScenarioLineBytes)
        return fail(line_, 1, lineTooLongMessage());
      // lineBytes_ starts again at each line break, but this count runs on through the breaks
      // inside a quoted cell. It therefore also limits a cell made of many short lines.
      if (++rowBytes_ > kMaxScenarioLineBytes) return fail(line_, 1, lineTooLongMessage());
      // The first byte of a cell that is not blank gives its position. This comes before
      // csv_parse, which may hand over the cell during the call. For an empty cell that byte is
      // the comma that ends it. In "cycle, a" the second cell starts at column 8, after the blank.
      if (cellPending_ && !isBlank(c) && c != '\r' && c != '\n') {
        cellPending_ = false;
        cellLine_ = line_;
        cellColumn_ = column_;
      }
      // csv_parse returns how many bytes it took, so anything but 1 is a refusal. An error raised
      // in a callback does not show in that number; the loop condition catches it through failed_.
      if (csv_parse(parser_.get(), &c, 1, onField, onRow, this) != 1) {
        if (!failed_) fail(line_, column_, malformedQuotesMessage());
        return false;
      }
      // A line ends at LF, CR LF or a lone CR, as libcsv ends a row.
      if (c == '\r' || (c == '\n' && !afterCr_)) ++line_;
      // Reset only after csv_parse, because an empty cell at the end of a row takes its position
      // from line_ and column_ during the call.
      if (c == '\r' || c == '\n') {
        column_ = 0;
        lineBytes_ = 0;
      }
      // A member rather than a local, so that a CR LF split between two blocks still counts as one
      // line end.
      afterCr_ = c == '\r';
    }
    return !failed_;
  }

  bool finish() {
    if (failed_) return false;
    // One past the last byte, the position of an empty cell that ends with the file.
    ++column_;
    // A quote left open runs to the end of the file: the error points at the cell it opened.
    const std::uint32_t openLine = cellPending_ ? line_ : cellLine_;
    const std::uint32_t openColumn = cellPending_ ? column_ : cellColumn_;
    if (csv_fini(parser_.get(), onField, onRow, this) != 0 && !failed_)
      return fail(openLine, openColumn, malformedQuotesMessage());
    // Tested again because csv_fini hands over the last cell and row when the file lacks a final
    // line end, and checking them can fail inside that call.
    if (failed_) return false;
    // Reached when the file was empty or held nothing but blank rows.
    if (!headerRead_) return fail(1, 1, missingCycleMessage(""));
    return true;
  }

  // Keeps the first error and ignores later ones. It returns false in every case, so that callers
  // can report and leave in one statement.
  bool fail(std::uint32_t line, std::uint32_t column, const std::string& message) {
    if (!failed_) {
      failed_ = true;
      error_ = displayName_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
               ": error: " + message;
    }
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // libcsv takes plain function pointers; the object travels as the last argument of feed's and
  // finish's calls and is cast back here.
  static void onField(void* data, std::size_t size, void* self) {
    static_cast<ScenarioParser*>(self)->field(static_cast<const char*>(data), size);
  }
  static void onRow(int, void* self) { static_cast<ScenarioParser*>(self)->row(); }

  void field(const char* data, std::size_t size) {
    if (failed_) return;
    // Grows only when a row is wider than any before it; otherwise an entry left from an earlier
    // row is overwritten.
    if (fieldCount_ == fields_.size()) fields_.emplace_back();
    Field& field = fields_[fieldCount_++];
    // With size 0 the data pointer is not used, so it may be null.
    field.text = trimmed(size == 0 ? std::string() : std::string(data, size));
    // Still pending means that no byte but blanks was seen before the row ended, so the cell gets
    // the current position.
    field.line = cellPending_ ? line_ : cellLine_;
    field.column = cellPending_ ? column_ : cellColumn_;
    cellPending_ = true;
  }

  void row() {
    cellPending_ = true;
    rowBytes_ = 0;
    const std::size_t count = fieldCount_;
    // Reset before the early returns, so a blank row that is skipped leaves no cells behind for
    // the next one.
    fieldCount_ = 0;
    if (failed_) return;
    bool blank = true;
    for (std::size_t i = 0; i < count; ++i) blank = blank && fields_[i].text.empty();
    if (blank) return;  // a spreadsheet's empty row, ",,,"
    if (!headerRead_) {
      headerRead_ = true;
      header(count);
    } else {
      values(count);
    }
  }

  std::string knownNames() const {
    std::string known;
    for (std::size_t i = 0; i < variables_.size(); ++i) {
      // Outputs are left out for a stimulus, since the header check would refuse them.
      if (kind_ == ScenarioKind::stimulus && variables_[i].direction == Direction::output) continue;
      if (!known.empty()) known += ", ";
      known += columnName(variables_, i);
    }
    return known.empty() ? "(none)" : known;
  }

  void header(std::size_t count) {
    // The first cell exists, because row() has already dropped a row without any cells as blank.
    const Field& first = fields_[0];
    // A header that comes out as a single cell with a semicolon in it gets its own message, before
    // the test for "cycle" can give a less helpful one.
    if (count == 1 && first.text.find(';') != std::string::npos) {
      fail(first.line, first.column, semicolonMessage());
      return;
    }
    if (first.text != "cycle") {
      fail(first.line, first.column, missingCycleMessage(first.text));
      return;
    }
    // Holds the byte column where each variable was first named. Columns count from 1, so 0 means
    // not yet. The index is the variable and not the text, so two spellings that resolve to one
    // variable would count as a repeat.
    std::vector<std::uint32_t> seenAt(variables_.size(), 0);
    for (std::size_t i = 1; i < count; ++i) {
      const Field& field = fields_[i];
      const NameLookup lookup = findVariable(variables_, field.text);
      if (lookup.outcome == NameLookup::Outcome::unknown) {
        fail(field.line, field.column, unknownNameMessage(field.text, knownNames()));
        return;
      }
      if (lookup.outcome == NameLookup::Outcome::ambiguous) {
        fail(field.line, field.column, ambiguousNameMessage(field.text, lookup.candidates));
        return;
      }
      if (kind_ == ScenarioKind::stimulus &&
          variables_[lookup.variable].direction == Direction::output) {
        fail(field.line, field.column, outputInStimulusMessage(field.text));
        return;
      }
      if (seenAt[lookup.variable] != 0) {
        fail(field.line, field.column, repeatedColumnMessage(field.text, seenAt[lookup.variable]));
        return;
      }
      seenAt[lookup.variable] = field.column;
      // Cell i of a later row belongs to columns[i - 1], since the cycle column has no entry here.
      scenario_->columns.push_back(static_cast<std::uint32_t>(lookup.variable));
    }
  }

  void values(std::size_t count) {
    const std::size_t expected = scenario_->columns.size() + 1;
    if (count != expected) {
      // Points at the first surplus cell, or at the last one present when there are too few. With
      // 3 cells in the header and 5 in the row, it is the fourth.
      const Field& at = fields_[count > expected ? expected : count - 1];
      fail(at.line, at.column, cellCountMessage(count, expected));
      return;
    }
    const Field& cycleField = fields_[0];
    if (cycleField.text.empty()) {
      fail(cycleField.line, cycleField.column, missingCycleValueMessage());
      return;
    }
    std::uint64_t cycle = 0;
    bool hex = false;
    bool overflow = false;
    // A cycle may be written in hex too. One that does not fit 64 bits gets the same message as
    // text that is no number.
    if (!parseUnsigned(cycleField.text, &cycle, &hex, &overflow) || overflow) {
      fail(cycleField.line, cycleField.column, cycleNotNumberMessage(cycleField.text));
      return;
    }
    // Equal cycles are refused as well, so each cycle has at most one row.
    if (!scenario_->rows.empty() && cycle <= scenario_->rows.back().cycle) {
      fail(cycleField.line, cycleField.column,
           cyclesNotRisingMessage(cycle, scenario_->rows.back().cycle));
      return;
    }
    ScenarioRow row;
    row.cycle = cycle;
    row.line = cycleField.line;
    row.firstCell = static_cast<std::uint32_t>(scenario_->cells.size());
    for (std::size_t i = 1; i < count; ++i) {
      const Field& field = fields_[i];
      // An empty cell is simply not stored. A row can therefore have fewer cells than there are
      // columns, even none, and is still kept for its cycle.
      if (field.text.empty()) continue;
      ScenarioCell cell;
      cell.variable = scenario_->columns[i - 1];
      cell.line = field.line;
      cell.column = field.column;
      // Leaves before the row is added, while its earlier cells are already stored. After a
      // failure the scenario is incomplete and not meant for use.
      if (!cellValue(field, &cell)) return;
      scenario_->cells.push_back(cell);
    }
    row.cellCount = static_cast<std::uint32_t>(scenario_->cells.size() - row.firstCell);
    scenario_->rows.push_back(row);
  }

  bool cellValue(const Field& field, ScenarioCell* cell) {
    const Variable& variable = variables_[cell->variable];
    const std::size_t dots = field.text.find("..");
    if (dots != std::string::npos && kind_ == ScenarioKind::stimulus)
      return fail(field.line, field.column, rangeInStimulusMessage(field.text));
    // Without ".." both ends are parsed from the same text and come out equal. With it, blanks
    // around the dots are allowed, and an open end such as "..5" fails as not a number.
    const std::string low =
        dots == std::string::npos ? field.text : trimmed(field.text.substr(0, dots));
    const std::string high =
        dots == std::string::npos ? field.text : trimmed(field.text.substr(dots + 2));
    // The pairs hold references, which is why low and high are named variables that outlive the
    // loop.
    for (const auto& [text, value] :
         {std::pair<const std::string&, std::uint64_t*>(low, &cell->low),
          std::pair<const std::string&, std::uint64_t*>(high, &cell->high)}) {
      const ValueOutcome outcome = parseValue(text, variable, value);
      if (outcome == ValueOutcome::notNumber)
        return fail(field.line, field.column, notNumberMessage(text));
      if (outcome == ValueOutcome::outOfRange)
        return fail(field.line, field.column,
                    outOfRangeMessage(text, columnName(variables_, cell->variable), variable));
    }
    // Compares the parsed values by the variable's type, so for a signed byte "0xff..1" is the
    // range -1 to 1 and is accepted.
    if (lessThan(variable, cell->high, cell->low))
      return fail(field.line, field.column, emptyRangeMessage(field.text));
    if (kind_ == ScenarioKind::expectations) {
      // The offset is the length of the shared text before this cell is appended, so it has to be
      // taken first.
      cell->textOffset = static_cast<std::uint32_t>(scenario_->text.size());
      cell->textLength = static_cast<std::uint32_t>(field.text.size());
      scenario_->text += field.text;
    }
    return true;
  }

  std::string displayName_;
  ScenarioKind kind_;
  // Held by reference and not copied, so the variables must outlive the parser.
  const Variables& variables_;
  Scenario* scenario_;
  std::unique_ptr<csv_parser, CsvParserCloser> parser_;
  std::string error_;
  bool failed_ = false;
  bool atStart_ = true;
  bool afterCr_ = false;
  bool headerRead_ = false;
  std::uint32_t line_ = 1;
  // Raised before a byte is examined, so it starts at 0 for the first byte to be column 1.
  std::uint32_t column_ = 0;  // of the byte being fed
  std::size_t lineBytes_ = 0;
  std::size_t rowBytes_ = 0;
  bool cellPending_ = true;  // no byte of the next cell seen yet
  // The position of the current cell, valid only while cellPending_ is false.
  std::uint32_t cellLine_ = 0;
  std::uint32_t cellColumn_ = 0;
  std::vector<Field> fields_;  // reused from row to row
  // How many entries of fields_ belong to the current row; those beyond are left over from wider
  // rows.
  std::size_t fieldCount_ = 0;
};

}  // namespace

// Each step runs only if the one before it succeeded. On failure the scenario may hold the rows
// read up to the error, and *error holds one message.
bool parseScenario(const char* data, std::size_t size, const std::string& displayName,
                   ScenarioKind kind, const Variables& variables, Scenario* scenario,
                   std::string* error) {
  try {
    ScenarioParser parser(displayName, kind, variables, scenario);
    if (parser.start() && parser.feed(data, size) && parser.finish()) return true;
    *error = parser.error();
  } catch (const std::bad_alloc&) {
    *error = displayName + ": error: " + outOfMemoryMessage();
  }
  return false;
}

bool readScenarioFile(const std::string& path, const std::string& displayName, ScenarioKind kind,
                      const Variables& variables, Scenario* scenario, std::string* error) {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Binary mode keeps CR and LF as they are in the file, since the parser counts lines and columns
  // from the bytes themselves.
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = displayName + ": error: " + cannotOpenMessage();
    return false;
  }
  try {
    ScenarioParser parser(displayName, kind, variables, scenario);
    if (!parser.start()) {
      *error = parser.error();
      return false;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      // The first read fills the buffer, or takes the whole file, so that a BOM is seen whole.
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
      // 0 bytes can mean the end of the file or a read error; ferror tells them apart after the
      // loop.
      if (got == 0) break;
      if (!parser.feed(buffer.data(), got)) {
        *error = parser.error();
        return false;
      }
    }
    // Comes before finish(), which would otherwise accept the part read before the error as a
    // whole file.
    if (std::ferror(file.get())) {
      *error = displayName + ": error: " + cannotReadMessage();
      return false;
    }
    if (parser.finish()) return true;
    *error = parser.error();
  } catch (const std::bad_alloc&) {
    *error = displayName + ": error: " + outOfMemoryMessage();
  }
  return false;
}

// Both ends belong to the range. The value is first cut to the variable's width and extended like
// the cell's ends: for a signed byte 0xff is -1 and lies within -1..1.
bool expectationHolds(const Variable& variable, const ScenarioCell& cell, std::uint64_t value) {
  const std::uint64_t actual = extend(variable, value);
  return !lessThan(variable, actual, cell.low) && !lessThan(variable, cell.high, actual);
}

// Bits above the variable's width are ignored: 0xfffe prints as -2 for a signed variable of 2
// bytes and as 65534 for an unsigned one.
std::string decimalValue(const Variable& variable, std::uint64_t value) {
  const std::uint64_t bits = extend(variable, value);
  if (variable.isSigned) return std::to_string(static_cast<std::int64_t>(bits));
  return std::to_string(bits);
}

}  // namespace vmmsim
