#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vmmsim {

// One non-empty cell of a stimulus or an expectations file.
struct ScenarioCell {
  std::uint32_t variable = 0;  // index into the Variables the file was read against
  std::uint32_t column = 0;    // the cell's byte column on its line, from 1
  std::uint32_t line = 0;      // the cell's line, from 1 (a quoted cell may span lines)
  // The value, or the inclusive range of an expectation (low == high for a single value), as
  // the variable's type reads it: sign-extended to 64 bits for a signed type, zero-extended
  // otherwise. A stimulus writes the low `size` bytes of `low`.
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  // An expectation's cell as written (trimmed, quotes removed), as a slice of Scenario::text.
  std::uint32_t textOffset = 0;
  std::uint32_t textLength = 0;
};

// A row: its cycle and its non-empty cells, cells[firstCell, firstCell + cellCount).
struct ScenarioRow {
  std::uint64_t cycle = 0;
  std::uint32_t line = 0;
  std::uint32_t firstCell = 0;
  std::uint32_t cellCount = 0;
};

// A stimulus or an expectations file as read: rows in rising cycle order.
struct Scenario {
  std::vector<std::uint32_t> columns;  // the variable of each column after `cycle`
  std::vector<ScenarioRow> rows;
  std::vector<ScenarioCell> cells;
  std::string text;  // the expectation cells as written, back to back

  // The last cycle a row names; only with rows.
  std::uint64_t lastCycle() const { return rows.back().cycle; }
  std::string cellText(const ScenarioCell& cell) const {
    return text.substr(cell.textOffset, cell.textLength);
  }
};

}  // namespace vmmsim
