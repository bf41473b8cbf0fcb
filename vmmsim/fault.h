#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vmmsim {

// Why a cycle did not return.
enum class FaultKind {
  budget,              // the instruction budget ran out
  readOutside,         // a read outside the program's memory and the stack
  writeOutside,        // a write outside them
  fetchOutside,        // a jump outside them
  stackOverflow,       // SP below the stack, or an access just below it
  writeToCode,         // a write into code or constant data
  branchWithoutThumb,  // a branch to an address without the Thumb bit
  undefinedInstruction,
  breakpoint,
  supervisorCall,
  waitForInterrupt,  // wfi, which would stall the controller
  waitForEvent,      // wfe, likewise
  unalignedAccess,   // ldrd, strd, ldm or stm at an address that is not a multiple of 4
  coprocessor,       // a floating-point or other coprocessor instruction
  returnPageJump,    // a jump into the page of the entry function's return address
  exceptionReturn,   // a branch to an exception return value (EXC_RETURN)
  exception,         // any other processor exception
  engineError,       // the emulator stopped for a reason of its own
};

struct Fault {
  FaultKind kind = FaultKind::engineError;
  std::uint32_t pc = 0;  // the faulting instruction
  std::uint32_t lr = 0;
  std::uint32_t sp = 0;
  std::uint32_t address = 0;  // of the access, or the branch's target
  // The branch that jumped, when known (returnPageJump, exceptionReturn).
  std::optional<std::uint32_t> branch;
  std::uint64_t number = 0;  // the budget, the exception's number or the engine's error
  std::uint32_t stackSize = 0;
  // budget: the code that ran most in the last instructions before it ran out, as address
  // ranges [first, second): the loop that did not end.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> loop;
  // The core as the faulting instruction began: r0 to r12, sp, lr, pc and xPSR.
  std::array<std::uint32_t, 17> registers{};
  bool registersKnown = false;
  // The stack's bytes at the fault, from stackBase up, for unwinding the calls.
  std::uint32_t stackBase = 0;
  std::vector<unsigned char> stack;
};

inline constexpr int kRegisterSp = 13;
inline constexpr int kRegisterLr = 14;
inline constexpr int kRegisterPc = 15;
inline constexpr int kRegisterXpsr = 16;

// The JSON name of the kind: "budget", "readOutside", ...
const char* faultKindName(FaultKind kind);

}  // namespace vmmsim
