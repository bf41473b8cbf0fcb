/*
 * Keeps a running count for each defined direction, in the place that directionSlot() gives it.
 */
#include "statement/direction_count.h"

namespace statement {

std::int64_t DirectionCounts::count(Direction direction) {
  // undefined has no slot, so it must be turned away before the lookup.
  if (direction == Direction::undefined) return 0;
  return ++counts_[directionSlot(direction)];
}

// Takes a defined direction only: unlike count(), it goes straight to the slot.
std::int64_t DirectionCounts::of(Direction direction) const {
  return counts_[directionSlot(direction)];
}

}  // namespace statement
