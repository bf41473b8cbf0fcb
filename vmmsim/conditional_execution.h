#pragma once

#include <cstddef>
#include <cstdint>

namespace vmmsim {

// Thumb's conditional execution: the condition codes and the IT block's state, IT[7:0] as the
// architecture keeps it (the base condition in the top bits, the rest of the mask below).
inline constexpr std::uint8_t kConditionAlways = 0xE;

// The state an IT instruction sets up for the instructions after it; 0 when `bytes` (`size`
// bytes) are not an IT instruction.
std::uint8_t itStateSetBy(const unsigned char* bytes, std::size_t size);

// The condition of the instruction that runs in the state: always outside an IT block.
inline std::uint8_t itCondition(std::uint8_t state) {
  return state == 0 ? kConditionAlways : static_cast<std::uint8_t>(state >> 4);
}

// The state after one instruction of the block.
inline std::uint8_t itAdvance(std::uint8_t state) {
  if ((state & 7) == 0) return 0;
  return static_cast<std::uint8_t>((state & 0xE0) | ((state << 1) & 0x1F));
}

// Whether an instruction of the condition runs with the flags of `xpsr`.
bool conditionPasses(std::uint8_t condition, std::uint32_t xpsr);

}  // namespace vmmsim
