/*
 * Keeps a minimum and a maximum per column and series in arrays whose size is set once, at
 * construction. add finds the column of a cycle, and calls halve first for as long as that column
 * would lie beyond the arrays.
 */
#include "plot_reducer.h"

#include <algorithm>

namespace vmmsim {

PlotReducer::PlotReducer(std::size_t seriesCount, std::size_t width)
    : seriesCount_(seriesCount), width_(std::max<std::size_t>(width, 1)) {
  minimum_.resize(2 * width_ * seriesCount_);
  maximum_.resize(2 * width_ * seriesCount_);
  filled_.resize(2 * width_);
}

// One call can merge several times: with width 4, a jump to cycle 100 doubles the cycles per
// column from 1 to 16 and lands in column 6.
void PlotReducer::add(std::uint64_t cycle, const double* values) {
  while (cycle / cyclesPerColumn_ >= 2 * width_) halve();
  const auto column = static_cast<std::size_t>(cycle / cyclesPerColumn_);
  double* low = &minimum_[column * seriesCount_];
  double* high = &maximum_[column * seriesCount_];
  if (!filled_[column]) {
    filled_[column] = true;
    std::copy(values, values + seriesCount_, low);
    std::copy(values, values + seriesCount_, high);
  } else {
    for (std::size_t s = 0; s < seriesCount_; ++s) {
      low[s] = std::min(low[s], values[s]);
      high[s] = std::max(high[s], values[s]);
    }
  }
  columnCount_ = std::max(columnCount_, column + 1);
  // Overwritten without a comparison, which is why the cycles have to rise.
  endCycle_ = cycle + 1;
}

// Merges the columns in pairs: column k takes what columns 2k and 2k + 1 held.
void PlotReducer::halve() {
  // Works in place, because the columns read are never below the one written.
  for (std::size_t to = 0; to < width_; ++to) {
    const std::size_t a = 2 * to;
    const std::size_t b = 2 * to + 1;
    for (std::size_t s = 0; s < seriesCount_; ++s) {
      double low = minimum_[a * seriesCount_ + s];
      double high = maximum_[a * seriesCount_ + s];
      if (!filled_[a]) {
        low = minimum_[b * seriesCount_ + s];
        high = maximum_[b * seriesCount_ + s];
      } else if (filled_[b]) {
        low = std::min(low, minimum_[b * seriesCount_ + s]);
        high = std::max(high, maximum_[b * seriesCount_ + s]);
      }
      minimum_[to * seriesCount_ + s] = low;
      maximum_[to * seriesCount_ + s] = high;
    }
    // Set after the series loop: for column 0 the target is also source a, whose old flag the loop
    // still tests.
    filled_[to] = filled_[a] || filled_[b];
  }
  std::fill(filled_.begin() + static_cast<std::ptrdiff_t>(width_), filled_.end(), false);
  cyclesPerColumn_ *= 2;
  columnCount_ = (columnCount_ + 1) / 2;
}

}  // namespace vmmsim
