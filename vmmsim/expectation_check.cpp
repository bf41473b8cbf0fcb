#include "expectation_check.h"

#include "value.h"
#include "variable_name.h"
#include "variable_value.h"
#include "vmmsim/messages.h"

namespace vmmsim {

LoopAction ExpectationCheck::afterCycle(const CycleSnapshot& snapshot) {
  if (pending_ == nullptr || pending_->cycle != snapshot.cycle) return LoopAction::proceed;
  for (const ScenarioCell& cell : pending_->cells) {
    const Variable& variable = snapshot.variables()[cell.variable];
    const ValueType type = variable.type();
    const std::uint64_t value = snapshot.value(cell.variable);
    if (inRange(type, value, cell.low, cell.high)) {
      ++held_;
      continue;
    }
    ++failed_;
    // An expectation written in hex is a bit pattern: the value is shown so too.
    const bool hex =
        cell.text.find("0x") != std::string::npos || cell.text.find("0X") != std::string::npos;
    const std::string shown =
        hex ? msg::valueWithHex(decimalText(type, value), hexText(type, value))
            : variableText(variable, value);
    sink_(Mismatch{cell.line, cell.column, snapshot.cycle,
                   columnName(snapshot.variables(), cell.variable), shown, cell.text});
  }
  return reader_.next(&pending_, &failure_) ? LoopAction::proceed : LoopAction::stop;
}

}  // namespace vmmsim
