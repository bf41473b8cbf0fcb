#include "watched_instruction.h"

#include <bitset>

namespace vmmsim {

namespace {

constexpr std::uint8_t kSp = 13;
constexpr std::uint8_t kPc = 15;

std::uint16_t halfword(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

WatchedInstruction flagged(WatchKind kind, std::uint32_t address, std::size_t size) {
  WatchedInstruction instruction;
  instruction.kind = kind;
  instruction.address = address;
  instruction.size = static_cast<std::uint8_t>(size);
  return instruction;
}

std::optional<WatchKind> hint(unsigned number) {
  switch (number) {
    case 1:
      return WatchKind::yield;
    case 2:
      return WatchKind::waitForEvent;
    case 3:
      return WatchKind::waitForInterrupt;
    default:
      return std::nullopt;  // nop, sev and the hints the core treats as nop
  }
}

std::optional<WatchedInstruction> multiWord(std::uint32_t address, std::size_t size, unsigned base,
                                            std::int32_t offset, unsigned loads) {
  if (base == kSp || base == kPc) return std::nullopt;
  WatchedInstruction instruction = flagged(WatchKind::multiWord, address, size);
  instruction.baseRegister = static_cast<std::uint8_t>(base);
  instruction.offset = offset;
  instruction.loads = static_cast<std::uint16_t>(loads);
  return instruction;
}

}  // namespace

std::size_t thumbInstructionSize(const unsigned char* bytes) {
  // 0b11101, 0b11110 and 0b11111 in the top bits begin a 32-bit instruction.
  return (halfword(bytes) >> 11) >= 0x1D ? 4 : 2;
}

std::optional<WatchedInstruction> watchedInstruction(std::uint32_t address,
                                                     const unsigned char* bytes, std::size_t size) {
  const std::uint16_t first = halfword(bytes);
  if (size == 2) {
    // Hints: 1011 1111 op 0000 (a non-zero low nibble is an IT instruction).
    if ((first & 0xFF0F) == 0xBF00) {
      if (const std::optional<WatchKind> kind = hint((first >> 4) & 0xF))
        return flagged(*kind, address, size);
      return std::nullopt;
    }
    // ldm and stm: 1100 L Rn list, increment after.
    if ((first & 0xF000) == 0xC000)
      return multiWord(address, size, (first >> 8) & 7, 0,
                       (first & 0x0800) != 0 ? first & 0xFF : 0);
    return std::nullopt;
  }
  if (size != 4) return std::nullopt;
  const std::uint16_t second = halfword(bytes + 2);
  // The coprocessor space, which holds every floating-point instruction: 111x 11xx.
  if ((first & 0xEC00) == 0xEC00) return flagged(WatchKind::coprocessor, address, size);
  // Hints, 32-bit: 1111 0011 1010 1111, 10x0 x000 op.
  if (first == 0xF3AF && (second & 0xD700) == 0x8000) {
    if (const std::optional<WatchKind> kind = hint(second & 0xFF))
      return flagged(*kind, address, size);
    return std::nullopt;
  }
  const unsigned base = first & 0xF;
  const bool load = (first & 0x0010) != 0;
  // ldm and stm: 1110 100 op 0 W L Rn, op 01 increment after, 10 decrement before.
  if ((first & 0xFE40) == 0xE800) {
    const unsigned op = (first >> 7) & 3;
    const unsigned loads = load ? second : 0;
    if (op == 1) return multiWord(address, size, base, 0, loads);
    if (op == 2) {
      const auto registers = static_cast<std::int32_t>(std::bitset<16>(second).count());
      return multiWord(address, size, base, -4 * registers, loads);
    }
    return std::nullopt;
  }
  // ldrd and strd (immediate): 1110 100P U1W L Rn, Rt Rt2 imm8; P and W both clear is the
  // exclusive and table-branch space.
  if ((first & 0xFE40) == 0xE840 && (first & 0x0120) != 0) {
    const bool indexed = (first & 0x0100) != 0;
    const bool up = (first & 0x0080) != 0;
    const std::int32_t immediate = 4 * (second & 0xFF);
    const unsigned loads = load ? (1u << (second >> 12)) | (1u << ((second >> 8) & 0xF)) : 0;
    return multiWord(address, size, base, indexed ? (up ? immediate : -immediate) : 0, loads);
  }
  return std::nullopt;
}

}  // namespace vmmsim
