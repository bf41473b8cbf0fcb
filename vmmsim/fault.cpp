/*
 * Gives a fault its two textual forms: a sentence for the message and a fixed name for JSON. Both
 * switch on the kind alone; the sentence also draws on those fields of the fault that matter for
 * that kind. reportFault puts the sentence between the cycle number and the code location, so it
 * carries neither.
 */
#include "fault.h"

#include "value_format.h"

namespace vmmsim {

std::string describeFault(const Fault& fault) {
  // There is no default label, so a compiler that checks switches over enumerations can point out
  // a kind added later without a text here.
  switch (fault.kind) {
    case FaultKind::budget:
      // `number` depends on the kind: here it is the budget, so 1000000 reads "within 1000000
      // instructions"; further down it is an exception or error number.
      return "the entry function did not return within " + std::to_string(fault.number) +
             " instructions";
    case FaultKind::readOutside:
      return "read from " + hex(fault.address) + ", outside the program's memory";
    case FaultKind::writeOutside:
      return "write to " + hex(fault.address) + ", outside the program's memory";
    case FaultKind::fetchOutside:
      return "jump to " + hex(fault.address) + ", outside the program's memory";
    case FaultKind::stackOverflow:
      return "stack overflow: the " + std::to_string(fault.stackSize) +
             "-byte stack is exhausted (SP " + hex(fault.sp) + ", access at " + hex(fault.address) +
             "); give more with --stack";
    case FaultKind::writeToCode:
      return "write to " + hex(fault.address) + ", into code or constant data";
    case FaultKind::branchWithoutThumb:
      return "branch to " + hex(fault.address) +
             " without the Thumb bit (a null or corrupted function pointer)";
    case FaultKind::undefinedInstruction:
      return "undefined instruction";
    case FaultKind::breakpoint:
      return "breakpoint (bkpt)";
    case FaultKind::supervisorCall:
      return "supervisor call (svc)";
    case FaultKind::exception:
      return "processor exception " + std::to_string(fault.number);
    // Leaves the switch for the return below, which also gives a value outside the enumeration a
    // defined result.
    case FaultKind::engineError:
      break;
  }
  return "the emulator stopped with error " + std::to_string(fault.number);
}

// Returns string literals, which the caller need not free or copy. A new kind needs a case here as
// well as in describeFault, or it is reported as "engineError".
const char* faultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::budget:
      return "budget";
    case FaultKind::readOutside:
      return "readOutside";
    case FaultKind::writeOutside:
      return "writeOutside";
    case FaultKind::fetchOutside:
      return "fetchOutside";
    case FaultKind::stackOverflow:
      return "stackOverflow";
    case FaultKind::writeToCode:
      return "writeToCode";
    case FaultKind::branchWithoutThumb:
      return "branchWithoutThumb";
    case FaultKind::undefinedInstruction:
      return "undefinedInstruction";
    case FaultKind::breakpoint:
      return "breakpoint";
    case FaultKind::supervisorCall:
      return "supervisorCall";
    case FaultKind::exception:
      return "exception";
    case FaultKind::engineError:
      break;
  }
  return "engineError";
}

}  // namespace vmmsim
