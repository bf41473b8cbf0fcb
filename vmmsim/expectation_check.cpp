/*
 * Compares the variables after a cycle with the row of expectations written for it, counts the
 * cells and hands them to the sinks. One row is held ahead: start fetches the first, and
 * afterCycle fetches the next once the pending row's cycle is done.
 */
#include "expectation_check.h"

#include "value.h"
#include "variable_name.h"
#include "variable_value.h"
#include "vmmsim/messages.h"

namespace vmmsim {

std::string expectedValueText(const Variable& variable, std::uint64_t value,
                              const std::string& expected) {
  // An expectation written in hex is a bit pattern: the value is shown so too.
  const bool hex =
      expected.find("0x") != std::string::npos || expected.find("0X") != std::string::npos;
  const ValueType type = variable.type();
  return hex ? msg::valueWithHex(decimalText(type, value), hexText(type, value))
             : variableText(variable, value);
}

LoopAction ExpectationCheck::afterCycle(const CycleSnapshot& snapshot) {
  if (pending_ == nullptr || pending_->cycle != snapshot.cycle) return LoopAction::proceed;
  for (const ScenarioCell& cell : pending_->cells) {
    const Variable& variable = snapshot.variables()[cell.variable];
    const ValueType type = variable.type();
    const std::uint64_t value = snapshot.value(cell.variable);
    const bool held = inRange(type, value, cell.low, cell.high);
    if (held) {
      ++held_;
      // With no sink for checks, a held cell needs no text, so none is made.
      if (!checked_) continue;
    } else {
      ++failed_;
    }
    const std::string shown = expectedValueText(variable, value, cell.text);
    const std::string name = columnName(snapshot.variables(), cell.variable);
    if (checked_) checked_(CheckedCell{snapshot.cycle, cell.line, name, cell.text, shown, held});
    if (!held) sink_(Mismatch{cell.line, cell.column, snapshot.cycle, name, shown, cell.text});
  }
  // Comes after the loop because the reader replaces the pending row. A failed read stops the run
  // with its reason in failure_.
  return reader_.next(&pending_, &failure_) ? LoopAction::proceed : LoopAction::stop;
}

}  // namespace vmmsim
