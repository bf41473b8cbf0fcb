/*
 * Collects one number per plotted variable after each cycle and hands the row to the reducer.
 */
#include "plot_recorder.h"

#include "value.h"

namespace vmmsim {

LoopAction PlotRecorder::afterCycle(const CycleSnapshot& snapshot) {
  for (std::size_t i = 0; i < plotted_.size(); ++i) {
    const std::size_t variable = plotted_[i];
    // With firstAdded_ 10, plotted number 12 is element 2 of the added values, not a program
    // variable.
    if (added_ != nullptr && variable >= firstAdded_) {
      values_[i] = (*added_)[variable - firstAdded_];
      continue;
    }
    values_[i] = plotValue(snapshot.variables()[variable].type(), snapshot.value(variable));
  }
  reducer_.add(snapshot.cycle, values_.data());
  return LoopAction::proceed;
}

}  // namespace vmmsim
