/*
 * Maps each kind of fault to the fixed string that stands for it in JSON, so changing a string
 * changes the output's format.
 */
#include "fault.h"

namespace vmmsim {

const char* faultKindName(FaultKind kind) {
  // Without a default label, compilers can warn when a new kind has no case here.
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
    case FaultKind::waitForInterrupt:
      return "waitForInterrupt";
    case FaultKind::waitForEvent:
      return "waitForEvent";
    case FaultKind::unalignedAccess:
      return "unalignedAccess";
    case FaultKind::coprocessor:
      return "coprocessor";
    case FaultKind::returnPageJump:
      return "returnPageJump";
    case FaultKind::exceptionReturn:
      return "exceptionReturn";
    case FaultKind::exception:
      return "exception";
    // Leaves the switch for the return below, which also covers a value outside the enumeration,
    // so the result is never null.
    case FaultKind::engineError:
      break;
  }
  return "engineError";
}

}  // namespace vmmsim
