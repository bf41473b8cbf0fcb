#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "debug_info.h"
#include "elf_program.h"
#include "fault.h"
#include "nearest_variable.h"

namespace vmmsim {

// One call of the stack at a fault, as the report names it.
struct FrameReport {
  std::uint32_t address = 0;  // the faulting instruction innermost, else the call
  std::string function;       // demangled; empty when no function holds the address
  std::optional<SourceLine> line;
};

// Frames shown of a call stack; the rest are counted.
inline constexpr std::size_t kShownFrames = 16;
// Callers shown of a recursion.
inline constexpr std::size_t kShownCallers = 4;

// How deep a stack that overflowed is, and what filled it.
struct StackDepth {
  std::size_t calls = 0;  // frames in the stack
  // The function seen most often, when one is seen twice.
  std::string recursive;
  std::size_t recursionDepth = 0;
  std::vector<FrameReport> callers;  // of its outermost call, nearest first
  bool endlessRecursion = false;     // else a call chain that is simply deep
};

// What a fault report says below its one line.
struct FaultDetails {
  std::vector<FrameReport> frames;  // innermost first, at most kShownFrames
  std::size_t moreFrames = 0;
  bool registersKnown = false;
  std::array<std::uint32_t, 17> registers{};
  std::optional<StackDepth> stackDepth;  // of a stack overflow
  std::optional<NearObject> nearObject;  // of a read or write outside memory; name demangled
  std::uint32_t address = 0;             // the access's, beside the object
  // Of a budget fault: the first and last line of the loop that ran, when it spans several.
  std::optional<std::pair<int, int>> loopLines;
};

// The call stack, the registers and, by the fault's kind, the depth of the stack or the object
// beside the access.
FaultDetails faultDetails(const Fault& fault, const ElfProgram& program,
                          const DebugInfo& debugInfo);

}  // namespace vmmsim
