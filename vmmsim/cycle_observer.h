#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fault.h"
#include "summary.h"
#include "value.h"
#include "variable.h"

namespace vmmsim {

// The variables as a cycle left them, for the observers of that cycle.
class CycleSnapshot {
 public:
  CycleSnapshot(const Variables& variables, const std::vector<const unsigned char*>& places)
      : variables_(variables), places_(places) {}

  std::uint64_t cycle = 0;
  std::uint64_t instructions = 0;

  const Variables& variables() const { return variables_; }
  // The variable's value, held as value.h says.
  std::uint64_t value(std::size_t variable) const {
    return loadValue(variables_[variable].type(), places_[variable]);
  }

 private:
  const Variables& variables_;
  const std::vector<const unsigned char*>& places_;
};

// What an observer may do before a cycle: give a variable the value it has during the cycle.
// An input keeps it until it is given another, as the controller keeps writing it; an output or
// an in-/output holds it until the program changes it.
class CycleInputs {
 public:
  virtual ~CycleInputs() = default;
  virtual void set(std::size_t variable, std::uint64_t value) = 0;
};

enum class LoopAction { proceed, stop };

// A fault that ended a cycle.
struct CycleFault {
  std::uint64_t cycle = 0;
  Fault fault;
};

// How a run ended, for the observers and the report.
struct RunEnd {
  InstructionStatistics instructions;  // of the completed cycles; cycles() is how many ran
  std::optional<CycleFault> fault;
  class CycleObserver* stoppedBy = nullptr;  // the observer that ended the run early, if any
};

// Sees every cycle: before it (and may set inputs for it, as a stimulus or a plant does), after
// it (the snapshot), and the end of the run. Either call may end the run; an observer that ends
// it because its own input failed says why in failure().
class CycleObserver {
 public:
  virtual ~CycleObserver() = default;
  virtual LoopAction beforeCycle(std::uint64_t /*cycle*/, CycleInputs& /*inputs*/) {
    return LoopAction::proceed;
  }
  virtual LoopAction afterCycle(const CycleSnapshot& /*snapshot*/) { return LoopAction::proceed; }
  virtual void endRun(const RunEnd& /*end*/) {}
  // A whole message; empty when the observer stopped the run by choice or did not stop it.
  virtual std::string failure() const { return std::string(); }
};

class Machine;
struct CycleOutcome;

// Runs each cycle in the loop's place, with its inputs in place: a debugger, which stops inside
// it. Stopping ends the run, as an observer's stop does.
class CycleRunner : public CycleObserver {
 public:
  virtual LoopAction runCycle(std::uint64_t cycle, Machine& machine, CycleOutcome* outcome) = 0;
};

}  // namespace vmmsim
