#include "expectation_check.h"

#include "value.h"
#include "variable_name.h"

namespace vmmsim {

LoopAction ExpectationCheck::afterCycle(const CycleSnapshot& snapshot) {
  if (pending_ == nullptr || pending_->cycle != snapshot.cycle) return LoopAction::proceed;
  for (const ScenarioCell& cell : pending_->cells) {
    const ValueType type = snapshot.variables()[cell.variable].type();
    const std::uint64_t value = snapshot.value(cell.variable);
    if (inRange(type, value, cell.low, cell.high)) {
      ++held_;
      continue;
    }
    ++failed_;
    sink_(Mismatch{cell.line, cell.column, snapshot.cycle,
                   columnName(snapshot.variables(), cell.variable), decimalText(type, value),
                   cell.text});
  }
  return reader_.next(&pending_, &failure_) ? LoopAction::proceed : LoopAction::stop;
}

}  // namespace vmmsim
