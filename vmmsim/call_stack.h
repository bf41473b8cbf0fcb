#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "elf_program.h"

namespace vmmsim {

// The core's registers r0 to r15 as one frame of the calls sees them; a register whose value the
// call-frame information cannot recover is not known.
struct FrameRegisters {
  std::array<std::uint32_t, 16> values{};
  std::array<bool, 16> known{};
};

// The stack's bytes at a fault, from `base` up.
struct StackMemory {
  std::uint32_t base = 0;
  const std::vector<unsigned char>* bytes = nullptr;

  // The little-endian word at the address; false outside the stack.
  bool word(std::uint32_t address, std::uint32_t* value) const;
};

// One call in the stack, innermost first.
struct CallFrame {
  // The instruction the frame runs: the faulting one innermost, else its call (the return
  // address less 2, which lies inside a bl as well as a blx).
  std::uint32_t address = 0;
  bool byLinkRegister = false;  // found from LR, the call-frame information not covering it
};

// The DWARF call-frame information of a program (.debug_frame), to unwind the calls at a fault.
class CallStack {
 public:
  ~CallStack();
  CallStack(const CallStack&) = delete;
  CallStack& operator=(const CallStack&) = delete;

  // Reads the information of the program, which must outlive it. False when the ELF cannot be
  // read at all; a program without call-frame information unwinds by the link register only.
  static bool open(const ElfProgram& program, std::unique_ptr<CallStack>* callStack);

  // The calls from the instruction at `pc` with the registers as it began, at most `limit`:
  // each frame by its call-frame information, the innermost by LR when none covers it. Ends at a
  // return address outside the program's code, at a frame that does not move up the stack, or
  // where the stack cannot be read.
  std::vector<CallFrame> unwind(std::uint32_t pc, const FrameRegisters& registers,
                                const StackMemory& stack, std::size_t limit) const;

  struct Handles;

 private:
  explicit CallStack(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace vmmsim
