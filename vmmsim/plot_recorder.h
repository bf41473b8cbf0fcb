#pragma once

#include <cstddef>
#include <vector>

#include "cycle_observer.h"
#include "plot_reducer.h"

namespace vmmsim {

// Gathers the plotted variables of every cycle into a PlotReducer.
class PlotRecorder : public CycleObserver {
 public:
  PlotRecorder(std::vector<std::size_t> plotted, std::size_t width)
      : plotted_(std::move(plotted)), reducer_(plotted_.size(), width), values_(plotted_.size()) {}

  // Plotted numbers from `first` on are not the snapshot's variables but `values` (from
  // index first), as it stands after each cycle.
  void addValues(const std::vector<double>* values, std::size_t first) {
    added_ = values;
    firstAdded_ = first;
  }

  LoopAction afterCycle(const CycleSnapshot& snapshot) override;

  const PlotReducer& reducer() const { return reducer_; }

 private:
  std::vector<std::size_t> plotted_;
  PlotReducer reducer_;
  std::vector<double> values_;
  const std::vector<double>* added_ = nullptr;
  std::size_t firstAdded_ = 0;
};

}  // namespace vmmsim
