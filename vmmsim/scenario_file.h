#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "open_file.h"
#include "variable.h"

namespace vmmsim {

// What a file is read as: a stimulus sets inputs and in-/outputs to values; expectations check
// any variable against a value or an inclusive range "lo..hi".
enum class ScenarioKind { stimulus, expectations };

// The longest line read, in bytes: a longer one is an error before the CSV parser sees it.
inline constexpr std::size_t kMaxScenarioLineBytes = 64 * 1024;

// One non-empty cell of a row.
struct ScenarioCell {
  std::uint32_t variable = 0;  // index into the Variables the file is read against
  std::uint32_t column = 0;    // the cell's byte column on its line, from 1
  std::uint32_t line = 0;      // the cell's line, from 1 (a quoted cell may span lines)
  // The value, or the inclusive range of an expectation (low == high for a single value), held
  // as value.h says.
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::string text;  // an expectation's cell as written (trimmed, quotes removed)
};

// Finds a column's name that none of the variables has among the program's other variables and
// adds it to them, so that the files may name any variable that can be watched.
class ColumnResolver {
 public:
  virtual ~ColumnResolver() = default;
  // The index of the variable, added to the variables the file is read against. False with the
  // error sentence, or with it empty when the name is merely unknown.
  virtual bool resolve(const std::string& name, std::size_t* variable, std::string* error) = 0;
};

// A row: its cycle and its non-empty cells.
struct ScenarioRow {
  std::uint64_t cycle = 0;
  std::uint32_t line = 0;
  std::vector<ScenarioCell> cells;
};

// Reads a stimulus or an expectations CSV file row by row, as the run comes to each, so that
// memory does not grow with the file. Every message is one line "FILE:LINE:COL: error: ...",
// FILE as `displayName` gives it. A name that none of the variables has goes to the resolver, if
// there is one.
class ScenarioReader {
 public:
  ScenarioReader(std::string displayName, ScenarioKind kind, const Variables& variables,
                 ColumnResolver* resolver = nullptr);
  ~ScenarioReader();
  ScenarioReader(const ScenarioReader&) = delete;
  ScenarioReader& operator=(const ScenarioReader&) = delete;

  // Opens the file, or takes the bytes, and reads its header.
  bool open(const std::string& path, std::string* error);
  bool openBytes(std::string_view bytes, std::string* error);

  // The variable of each column after `cycle`.
  const std::vector<std::uint32_t>& columns() const;

  // The next row, or nullptr after the last. The row stays valid until the next call. Rows come
  // in rising cycle order; one that does not rise is an error.
  bool next(const ScenarioRow** row, std::string* error);

  struct Parser;

 private:
  bool fill(std::string* error);

  std::unique_ptr<Parser> parser_;
  host::File file_;
  std::string_view bytes_;
  bool atEnd_ = false;
};

// What a whole pass over a file found, before the run: its last cycle, the first row at or past
// the end of the run and the variables that the row of cycle 0 names.
struct ScenarioCheck {
  std::optional<std::uint64_t> lastCycle;  // none without rows
  std::optional<ScenarioRow> firstPast;    // without its cells
  std::vector<std::uint32_t> setInCycleZero;
};

// Reads the whole file once and keeps nothing but what ScenarioCheck holds, so that every fault
// of the file is found before the first cycle. `runEnd` is the cycle count when known.
bool checkScenarioFile(const std::string& path, const std::string& displayName, ScenarioKind kind,
                       const Variables& variables, std::optional<std::uint64_t> runEnd,
                       ScenarioCheck* check, std::string* error,
                       ColumnResolver* resolver = nullptr);

// A whole scenario in memory, for tests and the fuzz target.
struct Scenario {
  std::vector<std::uint32_t> columns;
  std::vector<ScenarioRow> rows;
};
bool parseScenario(std::string_view bytes, const std::string& displayName, ScenarioKind kind,
                   const Variables& variables, Scenario* scenario, std::string* error);

}  // namespace vmmsim
