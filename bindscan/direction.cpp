/*
 * Finds a direction by its word and a direction's table row by its enum value.
 */
#include "direction.h"

#include <cassert>

namespace bindscan {

Direction directionOf(std::string_view word) {
  // Unused word places in the table are empty strings, so without this test an empty word would
  // match the third place of input.
  if (word.empty()) return Direction::undefined;
  for (const DirectionTraits& traits : kDirections) {
    for (const std::string_view accepted : traits.words) {
      if (word == accepted) return traits.direction;
    }
  }
  return Direction::undefined;
}

std::size_t directionSlot(Direction direction) {
  assert(direction != Direction::undefined);
  // The enum starts its defined values at 1: input goes to slot 0, inOut to slot 2.
  return static_cast<std::size_t>(direction) - 1;
}

const DirectionTraits& traitsOf(Direction direction) {
  return kDirections[directionSlot(direction)];
}

}  // namespace bindscan
