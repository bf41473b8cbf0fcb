#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vmmsim {

// The columns a plot is reduced to at the least: about the pixels of its width.
inline constexpr std::size_t kPlotColumns = 500;

// Reduces the values of a run, cycle by cycle, to their minimum and maximum per pixel column, in
// memory that does not grow with the number of cycles and without knowing it in advance: each
// column covers `cyclesPerColumn` cycles, and when the columns would exceed twice the width,
// neighbours merge in pairs and the cycles per column double. At the end there are between
// `width` and 2 × `width` columns (fewer for a run shorter than that).
class PlotReducer {
 public:
  // `seriesCount` values per cycle; `width` columns at the least once the run is long enough.
  PlotReducer(std::size_t seriesCount, std::size_t width);

  // The values of one cycle, `seriesCount` of them. Cycles rise; they need not be consecutive.
  void add(std::uint64_t cycle, const double* values);

  std::size_t seriesCount() const { return seriesCount_; }
  std::uint64_t cyclesPerColumn() const { return cyclesPerColumn_; }
  // The columns so far; column k covers cycles [k × cyclesPerColumn, (k + 1) × cyclesPerColumn).
  std::size_t columnCount() const { return columnCount_; }
  // Whether any cycle of the column was added (with gaps between the cycles, some are empty).
  bool hasValues(std::size_t column) const { return filled_[column]; }
  double minimum(std::size_t column, std::size_t series) const {
    return minimum_[column * seriesCount_ + series];
  }
  double maximum(std::size_t column, std::size_t series) const {
    return maximum_[column * seriesCount_ + series];
  }
  // One past the last cycle added; 0 before the first.
  std::uint64_t endCycle() const { return endCycle_; }

 private:
  void halve();

  std::size_t seriesCount_;
  std::size_t width_;
  std::uint64_t cyclesPerColumn_ = 1;
  std::size_t columnCount_ = 0;
  std::uint64_t endCycle_ = 0;
  std::vector<double> minimum_;
  std::vector<double> maximum_;
  std::vector<bool> filled_;
};

}  // namespace vmmsim
