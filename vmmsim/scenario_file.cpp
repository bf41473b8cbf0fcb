/*
 * Reads a stimulus or expectations CSV piece by piece and turns it into rows of typed cells, with
 * a line and column for what is wrong in it. Opening a ScenarioReader reads up to the header; next
 * then hands out one row at a time and calls fill when none is waiting. fill gives a piece to the
 * Parser, which passes it to libcsv; the callbacks field and row collect cells and send each row
 * that is not blank to header or values. The first error stops the parse. checkScenarioFile and
 * parseScenario are loops over next.
 */
#include "scenario_file.h"

#include <csv.h>

#include <cstdio>
#include <new>
#include <tuple>
#include <utility>

#include "text/blank.h"
#include "text/escape.h"
#include "value.h"
#include "variable_name.h"
#include "variable_value.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

using text::isBlank;
std::string_view trimmed(std::string_view text) { return text::trimBlanks(text); }

// The bytes that libcsv or the line count must see one at a time; runs of the others go to
// libcsv whole.
bool isSpecial(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n' || c == '\0'; }
// The bytes that end a run of cells: within one, every comma ends a cell on the same line.
bool endsCells(char c) { return c == '"' || c == '\r' || c == '\n' || c == '\0'; }

// A cell's trimmed text with the place of its first byte that is not blank. An empty cell has no
// such byte and takes the place of the comma or line end that closes it.
struct Field {
  std::string text;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// csv_free releases only what libcsv allocated inside the parser; the struct itself came from new.
struct CsvParserCloser {
  void operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
  }
};

// The most bytes one fill passes on, which also bounds how many rows can be waiting at once.
constexpr std::size_t kReadPiece = 16 * 1024;

}  // namespace

// Feeds the bytes to libcsv and keeps each cell's line and column, which libcsv does not tell;
// the rows it completes wait in `rows` until the reader hands them out.
struct ScenarioReader::Parser {
  Parser(std::string name, ScenarioKind fileKind, const Variables& known,
         ColumnResolver* columnResolver)
      : displayName(std::move(name)), kind(fileKind), variables(known), resolver(columnResolver) {}

  bool start() {
    parser.reset(new csv_parser);
    // The strict options make libcsv refuse a misplaced quote, and make csv_fini fail on a quote
    // that is still open.
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
      parser.reset();
      return fail(1, 1, msg::kOutOfMemory);
    }
    return true;
  }

  // Cuts the bytes into the longest runs that one call can take: cells and commas for feedCells,
  // bytes without commas for feedPlain, and a single special byte for feedSpecial.
  bool feed(const char* data, std::size_t size) {
    std::size_t i = 0;
    if (atStart) {
      atStart = false;
      // A UTF-8 byte order mark is skipped without counting it in column, so the header still
      // begins at column 1.
      if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
          static_cast<unsigned char>(data[1]) == 0xBB &&
          static_cast<unsigned char>(data[2]) == 0xBF)
        i = 3;
    }
    // A callback cannot stop csv_parse, so an error found in field or row shows only in `failed`,
    // which is tested after each run.
    while (i < size && !failed) {
      std::size_t end = i;
      while (end < size && !endsCells(data[end])) ++end;
      // Both limits are tested before anything is counted, so feedCells itself never has to refuse
      // a run for its length.
      if (end > i && lineBytes + (end - i) <= kMaxScenarioLineBytes &&
          rowBytes + (end - i) <= kMaxScenarioLineBytes) {
        if (!feedCells(data + i, end - i)) return false;
        i = end;
        continue;
      }
      // Byte by byte where a line grows too long, so that the error comes where it did.
      end = i;
      while (end < size && !isSpecial(data[end])) ++end;
      if (end > i) {
        if (!feedPlain(data + i, end - i)) return false;
        i = end;
        continue;
      }
      if (!feedSpecial(data[i])) return false;
      ++i;
    }
    return !failed;
  }

  // Plain bytes and commas, in one call to libcsv: a row of many short cells costs one call, not
  // one per comma. Where each cell starts is worked out first, as feedPlain and feedSpecial
  // would find it, for field() to take in order.
  bool feedCells(const char* data, std::size_t size) {
    cellStarts.clear();
    nextCellStart = 0;
    // Worked out on copies, because csv_parse below calls field(), which changes cellPending. The
    // members are set once it has returned.
    bool pending = cellPending;
    std::uint32_t startLine = cellLine;
    std::uint32_t startColumn = cellColumn;
    for (std::size_t i = 0; i < size; ++i) {
      // The column of byte i, from 1. For "5, 7," at the start of a line, the commas are at 2 and
      // 5 and the cells they end start at 1 and 4.
      const std::uint32_t at = column + static_cast<std::uint32_t>(i) + 1;
      if (data[i] == ',') {
        cellStarts.push_back(pending ? std::pair{line, at} : std::pair{startLine, startColumn});
        pending = true;
      } else if (pending && !isBlank(data[i])) {
        pending = false;
        startLine = line;
        startColumn = at;
      }
    }
    // Tells field() to take the places from cellStarts, since line and column still stand at the
    // start of the run.
    inCells = true;
    const std::size_t parsed = csv_parse(parser.get(), data, size, onField, onRow, this);
    inCells = false;
    // libcsv returns how many bytes it took, so a smaller number is the index of the byte it
    // refused. If a callback has already failed, that error stands.
    if (parsed != size) {
      if (!failed)
        fail(line, column + static_cast<std::uint32_t>(parsed) + 1, msg::kMalformedQuotes);
      return false;
    }
    lineBytes += size;
    rowBytes += size;
    column += static_cast<std::uint32_t>(size);
    // The last cell of the run may go on in the next one, so its start is carried over.
    cellPending = pending;
    cellLine = startLine;
    cellColumn = startColumn;
    return true;
  }

  // A run of bytes that neither end a cell nor a line.
  bool feedPlain(const char* data, std::size_t size) {
    // Counted before parsing, so that a line beyond the limit is refused before libcsv has to
    // store it.
    lineBytes += size;
    rowBytes += size;
    if (lineBytes > kMaxScenarioLineBytes || rowBytes > kMaxScenarioLineBytes)
      return fail(line, 1, msg::scenarioLineTooLong(kMaxScenarioLineBytes));
    // Leading blanks do not start a cell, as its text is trimmed. With column at 4, " 12" starts
    // at column 6.
    if (cellPending) {
      std::size_t first = 0;
      while (first < size && isBlank(data[first])) ++first;
      if (first < size) {
        cellPending = false;
        cellLine = line;
        cellColumn = column + static_cast<std::uint32_t>(first) + 1;
      }
    }
    const std::size_t parsed = csv_parse(parser.get(), data, size, onField, onRow, this);
    if (parsed != size) {
      if (!failed)
        fail(line, column + static_cast<std::uint32_t>(parsed) + 1, msg::kMalformedQuotes);
      return false;
    }
    column += static_cast<std::uint32_t>(size);
    return true;
  }

  bool feedSpecial(char c) {
    ++column;
    if (c == '\0') return fail(line, column, msg::kNulByte);
    // The bytes of a line end do not count towards the length of the line, though they do towards
    // the row's.
    if (c != '\n' && c != '\r' && ++lineBytes > kMaxScenarioLineBytes)
      return fail(line, 1, msg::scenarioLineTooLong(kMaxScenarioLineBytes));
    // A quoted cell can span many short lines, each of which starts lineBytes anew, so the row
    // needs a limit of its own.
    if (++rowBytes > kMaxScenarioLineBytes)
      return fail(line, 1, msg::scenarioLineTooLong(kMaxScenarioLineBytes));
    // An opening quote counts as the first byte of its cell, so errors point at the quote and not
    // behind it.
    if (cellPending && c == '"') {
      cellPending = false;
      cellLine = line;
      cellColumn = column;
    }
    // This must come before line and column move on: field() reads them for the cell that this
    // byte ends.
    if (csv_parse(parser.get(), &c, 1, onField, onRow, this) != 1) {
      if (!failed) fail(line, column, msg::kMalformedQuotes);
      return false;
    }
    // A line ends at LF, CR LF or a lone CR, as libcsv ends a row.
    if (c == '\r' || (c == '\n' && !afterCr)) ++line;
    if (c == '\r' || c == '\n') {
      column = 0;
      lineBytes = 0;
    }
    afterCr = c == '\r';
    return !failed;
  }

  bool finish() {
    if (failed) return false;
    // The end of the file is treated as one more byte, which gives an empty last cell a place.
    ++column;
    // A quote left open runs to the end of the file: the error points at the cell it opened.
    const std::uint32_t openLine = cellPending ? line : cellLine;
    const std::uint32_t openColumn = cellPending ? column : cellColumn;
    // csv_fini also completes a last row that has no line end, so field, row and their errors can
    // still come from here.
    if (csv_fini(parser.get(), onField, onRow, this) != 0 && !failed)
      return fail(openLine, openColumn, msg::kMalformedQuotes);
    if (failed) return false;
    // Reached when the file is empty or has only blank rows.
    if (!headerRead) return fail(1, 1, msg::scenarioMissingCycle(""));
    return true;
  }

  // Records only the first error; later calls leave it as it is. The result is false in either
  // case, so that callers can return it directly.
  bool fail(std::uint32_t atLine, std::uint32_t atColumn, const std::string& message) {
    if (!failed) {
      failed = true;
      error = msg::scenarioError(displayName, atLine, atColumn, message);
    }
    return false;
  }

  // libcsv takes plain function pointers and hands back the `this` given to csv_parse as `self`.
  static void onField(void* data, std::size_t size, void* self) {
    static_cast<Parser*>(self)->field(static_cast<const char*>(data), size);
  }
  static void onRow(int, void* self) { static_cast<Parser*>(self)->row(); }

  void field(const char* data, std::size_t size) {
    if (failed) return;
    // Grows only for a row wider than those before it. Entries from fieldCount on are left over
    // from earlier rows and must not be read.
    if (fieldCount == fields.size()) fields.emplace_back();
    Field& f = fields[fieldCount++];
    f.text.assign(trimmed(std::string_view(size == 0 ? "" : data, size)));
    // cellStarts holds one place for each comma of the run, in the order in which libcsv reports
    // the cells.
    if (inCells && nextCellStart < cellStarts.size()) {
      std::tie(f.line, f.column) = cellStarts[nextCellStart++];
    } else {
      f.line = cellPending ? line : cellLine;
      f.column = cellPending ? column : cellColumn;
    }
    cellPending = true;
  }

  // The state for the next row is set before the early returns, so that a blank row leaves nothing
  // behind. The count is passed on because fields can hold more entries than this row has.
  void row() {
    cellPending = true;
    rowBytes = 0;
    const std::size_t count = fieldCount;
    fieldCount = 0;
    if (failed) return;
    bool blank = true;
    for (std::size_t i = 0; i < count; ++i) blank = blank && fields[i].text.empty();
    if (blank) return;  // a spreadsheet's empty row, ",,,"
    if (!headerRead) {
      headerRead = true;
      header(count);
    } else {
      values(count);
    }
  }

  // Lists for an error message the names a column may have: outputs are left out for a stimulus,
  // and watched variables for both kinds.
  std::string knownNames() const {
    std::string known;
    for (std::size_t i = 0; i < variables.size(); ++i) {
      if (kind == ScenarioKind::stimulus && variables[i].direction == Direction::output) continue;
      if (variables[i].direction == Direction::watched) continue;
      if (!known.empty()) known += ", ";
      known += text::escapeBytes(columnName(variables, i));
    }
    return known;
  }

  void header(std::size_t count) {
    const Field& first = fields[0];
    // A file separated by semicolons arrives as one cell, such as "cycle;a;b". Tested first, as it
    // would otherwise be reported as a missing cycle column.
    if (count == 1 && first.text.find(';') != std::string::npos) {
      fail(first.line, first.column, msg::kSemicolonSeparated);
      return;
    }
    if (first.text != "cycle") {
      fail(first.line, first.column, msg::scenarioMissingCycle(first.text));
      return;
    }
    // The column where each variable was first named; 0 means not yet, as columns count from 1.
    std::vector<std::uint32_t> seenAt(variables.size(), 0);
    for (std::size_t i = 1; i < count; ++i) {
      const Field& f = fields[i];
      NameLookup lookup = findVariable(variables, f.text);
      // The resolver is asked only about names that findVariable does not know; an ambiguous name
      // remains an error.
      if (lookup.outcome == NameLookup::Outcome::unknown && resolver != nullptr) {
        std::string problem;
        if (!resolver->resolve(f.text, &lookup.variable, &problem)) {
          // Without a message from the resolver, the name falls through to the error for unknown
          // names below.
          if (!problem.empty()) {
            fail(f.line, f.column, problem);
            return;
          }
        } else {
          lookup.outcome = NameLookup::Outcome::found;
          // Resolving may have added to the variables, so the table must grow before it is indexed
          // with the new one.
          seenAt.resize(variables.size(), 0);
        }
      }
      if (lookup.outcome == NameLookup::Outcome::unknown) {
        fail(f.line, f.column, msg::scenarioUnknownName(f.text, knownNames()));
        return;
      }
      if (lookup.outcome == NameLookup::Outcome::ambiguous) {
        fail(f.line, f.column, msg::scenarioAmbiguousName(f.text, lookup.candidates));
        return;
      }
      if (kind == ScenarioKind::stimulus &&
          variables[lookup.variable].direction == Direction::output) {
        fail(f.line, f.column, msg::scenarioOutputInStimulus(f.text));
        return;
      }
      if (kind == ScenarioKind::stimulus && variables[lookup.variable].isConstant) {
        fail(f.line, f.column, msg::scenarioConstantInStimulus(f.text));
        return;
      }
      // Compared by variable and not by spelling, so two names that lead to the same variable
      // clash as well.
      if (seenAt[lookup.variable] != 0) {
        fail(f.line, f.column, msg::scenarioRepeatedColumn(f.text, seenAt[lookup.variable]));
        return;
      }
      seenAt[lookup.variable] = f.column;
      columns.push_back(static_cast<std::uint32_t>(lookup.variable));
    }
  }

  void values(std::size_t count) {
    const std::size_t expected = columns.size() + 1;
    if (count != expected) {
      // Points at the first cell too many, or at the last one present. With 3 expected, 5 cells
      // give fields[3] and 2 cells give fields[1].
      const Field& at = fields[count > expected ? expected : count - 1];
      fail(at.line, at.column, msg::scenarioCellCount(count, expected));
      return;
    }
    const Field& cycleField = fields[0];
    if (cycleField.text.empty()) {
      fail(cycleField.line, cycleField.column, msg::kRowWithoutCycle);
      return;
    }
    std::uint64_t cycle = 0;
    if (!parseCount(cycleField.text, &cycle)) {
      fail(cycleField.line, cycleField.column, msg::scenarioCycleNotNumber(cycleField.text));
      return;
    }
    // Cycles must rise strictly. anyRow lets the first row name cycle 0, which would otherwise
    // fail against the initial lastCycle of 0.
    if (anyRow && cycle <= lastCycle) {
      fail(cycleField.line, cycleField.column, msg::scenarioCyclesNotRising(cycle, lastCycle));
      return;
    }
    // The slot is filled in place, and rowCount moves on only at the end, so a row that fails
    // halfway is never handed out.
    if (rowCount == rows.size()) rows.emplace_back();
    ScenarioRow& r = rows[rowCount];
    r.cycle = cycle;
    r.line = cycleField.line;
    std::size_t cellCount = 0;
    for (std::size_t i = 1; i < count; ++i) {
      const Field& f = fields[i];
      // An empty cell leaves no entry, so the row says nothing about that variable.
      if (f.text.empty()) continue;
      if (cellCount == r.cells.size()) r.cells.emplace_back();
      ScenarioCell& cell = r.cells[cellCount];
      cell.variable = columns[i - 1];
      cell.line = f.line;
      cell.column = f.column;
      if (!cellValue(f, &cell)) return;
      ++cellCount;
    }
    // Cuts off cells left by a longer row that used this slot before.
    r.cells.resize(cellCount);
    ++rowCount;
    anyRow = true;
    lastCycle = cycle;
  }

  // Reads one value or, for expectations, a range: "1 .. 5" gives low 1 and high 5. A single value
  // is parsed into both ends, so that later code can treat each cell as a range.
  bool cellValue(const Field& f, ScenarioCell* cell) {
    const Variable& variable = variables[cell->variable];
    const std::string_view written = f.text;
    const std::size_t dots = written.find("..");
    if (dots != std::string_view::npos && kind == ScenarioKind::stimulus)
      return fail(f.line, f.column, msg::scenarioRangeInStimulus(f.text));
    const std::string_view low =
        dots == std::string_view::npos ? written : trimmed(written.substr(0, dots));
    const std::string_view high =
        dots == std::string_view::npos ? written : trimmed(written.substr(dots + 2));
    for (const auto& [part, value] :
         {std::pair<std::string_view, std::uint64_t*>(low, &cell->low),
          std::pair<std::string_view, std::uint64_t*>(high, &cell->high)}) {
      const ValueParse outcome = parseVariableValue(part, variable, value);
      // For an enumerator the message also lists the names it accepts, so this case comes before
      // the general one.
      if (outcome == ValueParse::notNumber && variable.display == Display::enumerator)
        return fail(f.line, f.column,
                    msg::scenarioNotEnumerator(part, columnName(variables, cell->variable),
                                               enumeratorNames(variable)));
      if (outcome == ValueParse::notNumber)
        return fail(f.line, f.column, msg::scenarioNotNumber(part));
      if (outcome == ValueParse::outOfRange)
        return fail(
            f.line, f.column,
            msg::scenarioOutOfRange(part, columnName(variables, cell->variable), variable.type()));
    }
    // The type decides the order, as the values are raw 64-bit patterns: a signed -1 has all bits
    // set and would count as larger than 1 if compared unsigned.
    if (lessThan(variable.type(), cell->high, cell->low))
      return fail(f.line, f.column, msg::scenarioEmptyRange(f.text));
    if (kind == ScenarioKind::expectations) {
      cell->text = f.text;
    } else {
      cell->text.clear();
    }
    return true;
  }

  std::string displayName;
  ScenarioKind kind;
  // Only a reference, so the variables must outlive the reader; they may grow while the header is
  // resolved.
  const Variables& variables;
  ColumnResolver* resolver;
  std::unique_ptr<csv_parser, CsvParserCloser> parser;
  std::string error;
  bool failed = false;
  bool atStart = true;
  bool afterCr = false;
  bool headerRead = false;
  std::uint32_t line = 1;
  std::uint32_t column = 0;  // of the last byte fed
  std::size_t lineBytes = 0;
  std::size_t rowBytes = 0;
  bool cellPending = true;  // no byte of the next cell seen yet
  // The start of the current cell, meaningful only while cellPending is false.
  std::uint32_t cellLine = 0;
  std::uint32_t cellColumn = 0;
  std::vector<Field> fields;  // reused from row to row
  // Within feedCells: where the cells that its commas end start, as (line, column).
  bool inCells = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cellStarts;
  std::size_t nextCellStart = 0;
  std::size_t fieldCount = 0;
  std::vector<std::uint32_t> columns;
  bool anyRow = false;
  std::uint64_t lastCycle = 0;
  // The rows completed and not yet handed out, [nextRow, rowCount); reused, so that a row costs
  // no allocation once the first have been read.
  std::vector<ScenarioRow> rows;
  std::size_t rowCount = 0;
  std::size_t nextRow = 0;
};

ScenarioReader::ScenarioReader(std::string displayName, ScenarioKind kind,
                               const Variables& variables, ColumnResolver* resolver)
    : parser_(std::make_unique<Parser>(std::move(displayName), kind, variables, resolver)) {}

// Here Parser is complete, as the unique_ptr needs to delete it.
ScenarioReader::~ScenarioReader() = default;

bool ScenarioReader::open(const std::string& path, std::string* error) {
  if (!host::openFile(path, host::FileMode::readBinary, &file_)) {
    *error = msg::fileError(parser_->displayName, msg::kCannotOpen);
    return false;
  }
  // The empty view leaves file_ as the only source, so both ways of opening share the code that
  // reads the header.
  return openBytes(std::string_view(), error);
}

// Keeps a view and no copy, so the bytes must stay valid until the last call of next. On success
// columns() is filled, and rows that followed the header in the same piece already wait for next.
bool ScenarioReader::openBytes(std::string_view bytes, std::string* error) {
  bytes_ = bytes;
  try {
    if (!parser_->start()) {
      *error = parser_->error;
      return false;
    }
    // Cannot end without a header and still succeed: at the end of the input, finish() fails when
    // none was read.
    while (!parser_->headerRead && !atEnd_) {
      if (!fill(error)) return false;
    }
  } catch (const std::bad_alloc&) {
    *error = msg::fileError(parser_->displayName, msg::kOutOfMemory);
    return false;
  }
  return true;
}

const std::vector<std::uint32_t>& ScenarioReader::columns() const { return parser_->columns; }

// Feeds one piece, or finishes the parse when the input is used up. True does not mean that a row
// was completed, so callers loop.
bool ScenarioReader::fill(std::string* error) {
  Parser& p = *parser_;
  if (file_) {
    char buffer[kReadPiece];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file_.get());
    // fread gives 0 both at the end and on an error; ferror tells them apart. After a partly
    // failed read, the bytes that arrived are parsed first.
    if (got == 0 && std::ferror(file_.get())) {
      *error = msg::fileError(p.displayName, msg::kCannotRead);
      return false;
    }
    if (got > 0 && !p.feed(buffer, got)) {
      *error = p.error;
      return false;
    }
    if (got > 0) return true;
  } else if (!bytes_.empty()) {
    const std::size_t piece = std::min(bytes_.size(), kReadPiece);
    const bool fed = p.feed(bytes_.data(), piece);
    bytes_.remove_prefix(piece);
    if (!fed) {
      *error = p.error;
      return false;
    }
    return true;
  }
  atEnd_ = true;
  if (!p.finish()) {
    *error = p.error;
    return false;
  }
  return true;
}

// True with a null row means the end of the input. The row lies in storage that a later call fills
// again, so it must be used or copied before the next call.
bool ScenarioReader::next(const ScenarioRow** row, std::string* error) {
  Parser& p = *parser_;
  try {
    if (p.nextRow == p.rowCount) {
      p.nextRow = 0;
      p.rowCount = 0;
      // One piece may hold only part of a row or just blank rows, so pieces are read until a row
      // is complete or the input ends.
      while (p.rowCount == 0 && !atEnd_) {
        if (!fill(error)) return false;
      }
    }
  } catch (const std::bad_alloc&) {
    *error = msg::fileError(p.displayName, msg::kOutOfMemory);
    return false;
  }
  *row = p.nextRow < p.rowCount ? &p.rows[p.nextRow++] : nullptr;
  return true;
}

// Goes through the whole file without keeping its rows, so that an error anywhere in it is found,
// and notes the last cycle, the variables set in cycle 0 and the first row beyond the run.
bool checkScenarioFile(const std::string& path, const std::string& displayName, ScenarioKind kind,
                       const Variables& variables, std::optional<std::uint64_t> runEnd,
                       ScenarioCheck* check, std::string* error, ColumnResolver* resolver) {
  *check = ScenarioCheck();
  ScenarioReader reader(displayName, kind, variables, resolver);
  if (!reader.open(path, error)) return false;
  for (;;) {
    const ScenarioRow* row = nullptr;
    if (!reader.next(&row, error)) return false;
    if (row == nullptr) return true;
    check->lastCycle = row->cycle;
    if (row->cycle == 0) {
      for (const ScenarioCell& cell : row->cells) check->setInCycleZero.push_back(cell.variable);
    }
    // runEnd is the first cycle that does not run: with 100, a row for cycle 99 is inside and one
    // for cycle 100 is past. Only the first such row is kept.
    if (runEnd && row->cycle >= *runEnd && !check->firstPast) {
      check->firstPast = ScenarioRow();
      check->firstPast->cycle = row->cycle;
      check->firstPast->line = row->line;
    }
  }
}

bool parseScenario(std::string_view bytes, const std::string& displayName, ScenarioKind kind,
                   const Variables& variables, Scenario* scenario, std::string* error) {
  *scenario = Scenario();
  ScenarioReader reader(displayName, kind, variables);
  if (!reader.openBytes(bytes, error)) return false;
  scenario->columns = reader.columns();
  for (;;) {
    const ScenarioRow* row = nullptr;
    if (!reader.next(&row, error)) return false;
    if (row == nullptr) return true;
    // Copied, because the reader uses the row's storage again. After an error, scenario keeps the
    // rows read up to then.
    scenario->rows.push_back(*row);
  }
}

}  // namespace vmmsim
