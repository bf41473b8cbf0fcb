#include "direction_accumulator.h"

#include <utility>

namespace bindscan {

std::int64_t accumulate(Accumulators& accumulators, MapStatement statement) {
  if (statement.direction == Direction::undefined) return 0;
  DirectionAccumulator& accumulator = accumulators[directionSlot(statement.direction)];
  if (accumulator.count < kLimitPerDirection) {
    accumulator.statements.push_back(std::move(statement));
  }
  return ++accumulator.count;
}

const DirectionAccumulator& accumulatorOf(const Accumulators& accumulators, Direction direction) {
  return accumulators[directionSlot(direction)];
}

}  // namespace bindscan
