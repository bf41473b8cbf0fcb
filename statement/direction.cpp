/*
 * Looks directions up in kDirectionWords: by word with an exact, case-sensitive search, or by
 * value through a slot. The slot is the enum value less one, so the table must keep the order of
 * the enum.
 */
#include "statement/direction.h"

#include <cassert>

namespace statement {

Direction directionOf(std::string_view word) {
  // Unused places in the table are empty too, so an empty word would otherwise match the first
  // entry and come out as input.
  if (word.empty()) return Direction::undefined;
  for (const DirectionWords& direction : kDirectionWords) {
    for (const std::string_view accepted : direction.words) {
      if (word == accepted) return direction.direction;
    }
  }
  return Direction::undefined;
}

std::size_t directionSlot(Direction direction) {
  // input (1) gives slot 0; undefined (0) would wrap round to the largest size_t, so callers must
  // rule it out first.
  assert(direction != Direction::undefined);
  return static_cast<std::size_t>(direction) - 1;
}

const DirectionWords& wordsOf(Direction direction) {
  return kDirectionWords[directionSlot(direction)];
}

}  // namespace statement
