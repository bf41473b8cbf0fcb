#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vmmsim {

// An instruction that the emulator runs otherwise than the controller's core does, and that the
// machine therefore watches: the core faults on it, or on it with an unaligned address, or it
// stops the emulator where the core goes on.
enum class WatchKind : std::uint8_t {
  waitForInterrupt,  // wfi: the emulator ends the run as if the function had returned
  waitForEvent,      // wfe: the emulator stops with an invalid instruction
  yield,             // the same stop, where the core goes on
  coprocessor,       // floating-point or any other coprocessor instruction: no FPU on the core
  multiWord,         // ldrd, strd, ldm, stm: a fault when the address is not a multiple of 4
};

struct WatchedInstruction {
  WatchKind kind = WatchKind::multiWord;
  std::uint32_t address = 0;
  std::uint8_t size = 2;
  // multiWord: the lowest address accessed is core register `baseRegister` (0 to 14) plus
  // `offset`.
  std::uint8_t baseRegister = 0;
  std::int32_t offset = 0;
  // multiWord: the core registers it loads (bit n for Rn); a writeback of its base is a multiple
  // of 4, so only a load into the base changes the base's alignment.
  std::uint16_t loads = 0;
  // The condition it runs under inside an IT block (a condition code), set when its block is
  // decoded.
  std::uint8_t condition = 0xE;
};

// The instruction whose `size` bytes (2 or 4, as the decoder delimits it) are at `bytes` and at
// `address`, when the machine must watch it. ldrd, strd, ldm and stm on SP are not: SP is always a
// multiple of 4; nor is ldrd from a literal, whose address is one too.
std::optional<WatchedInstruction> watchedInstruction(std::uint32_t address,
                                                     const unsigned char* bytes, std::size_t size);

// The size of the Thumb instruction whose first halfword is `bytes` (2 or 4).
std::size_t thumbInstructionSize(const unsigned char* bytes);

}  // namespace vmmsim
