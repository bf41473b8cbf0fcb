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

  LoopAction afterCycle(const CycleSnapshot& snapshot) override;

  const PlotReducer& reducer() const { return reducer_; }

 private:
  std::vector<std::size_t> plotted_;
  PlotReducer reducer_;
  std::vector<double> values_;
};

}  // namespace vmmsim
