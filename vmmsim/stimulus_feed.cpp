/*
 * Keeps one row read ahead, applies it when the run reaches its cycle, then fetches the next; a
 * failed read stops the run.
 */
#include "stimulus_feed.h"

namespace vmmsim {

LoopAction StimulusFeed::beforeCycle(std::uint64_t cycle, CycleInputs& inputs) {
  if (pending_ == nullptr || pending_->cycle != cycle) return LoopAction::proceed;
  for (const ScenarioCell& cell : pending_->cells) inputs.set(cell.variable, cell.low);
  if (applied_) applied_(*pending_);
  return reader_.next(&pending_, &failure_) ? LoopAction::proceed : LoopAction::stop;
}

}  // namespace vmmsim
