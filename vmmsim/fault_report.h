#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "debug_info.h"
#include "elf_program.h"
#include "fault.h"

namespace vmmsim {

// A fault as vmmsim reports it: where in the user's source, and the whole message.
struct FaultReport {
  std::optional<SourceLine> line;  // the user's line; in library code, the caller's
  std::string function;            // the function holding the instruction, demangled
  std::string caller;              // in library code, the user function LR leads to
  std::uint32_t callerAddress = 0;
  // After the budget ran out, the first and last line of the loop it was in, when they differ.
  std::optional<std::pair<int, int>> loopLines;
  // "FILE:LINE: error: cycle C: WHAT; at 0xPC in FUNCTION[, called from CALLER (return
  // address 0xLR)][; the loop runs over lines A-B]"; the ELF's name stands for FILE:LINE when the
  // line table has no line for either.
  std::string message;
};

FaultReport reportFault(const Fault& fault, std::uint64_t cycle, const ElfProgram& program,
                        const DebugInfo& debugInfo, const std::string& programName);

}  // namespace vmmsim
