/*
 * Sorts statements into one vector per direction, which the writers of the generated files then
 * read.
 */
#include "direction_accumulator.h"

#include <utility>

namespace bindscan {

void accumulate(Accumulators& accumulators, statement::MapStatement statement, std::int64_t count) {
  // Dropped without a message here. An undefined direction has no slot, so it must be turned away
  // before directionSlot is called.
  if (statement.direction == statement::Direction::undefined || statement::isPastLimit(count)) {
    return;
  }
  accumulators[statement::directionSlot(statement.direction)].statements.push_back(
      std::move(statement));
}

const DirectionAccumulator& accumulatorOf(const Accumulators& accumulators,
                                          statement::Direction direction) {
  return accumulators[statement::directionSlot(direction)];
}

}  // namespace bindscan
