#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "debug_info.h"
#include "elf_program.h"
#include "fault.h"
#include "fault_details.h"

namespace vmmsim {

// A fault as vmmsim reports it: where in the user's source, and the whole message.
struct FaultReport {
  std::optional<SourceLine> line;  // the user's line; in library code, the caller's
  std::string function;            // the function holding the instruction, demangled
  std::string caller;              // in library code, the user function LR leads to
  std::uint32_t callerAddress = 0;
  // "FILE:LINE: error: cycle C: WHAT; at 0xPC in FUNCTION[, called from CALLER (return
  // address 0xLR)]"; the ELF's name stands for FILE:LINE when the line table has no line for
  // either.
  std::string message;
  FaultDetails details;  // the lines below it
};

FaultReport reportFault(const Fault& fault, std::uint64_t cycle, const ElfProgram& program,
                        const DebugInfo& debugInfo, const std::string& programName);

}  // namespace vmmsim
