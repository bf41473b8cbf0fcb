#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "direction.h"
#include "statement.h"

namespace bindscan {

// The statements of one direction, in source order.
struct DirectionAccumulator {
  // Every statement, kept or not. As wide as the line number: statements past the limit are only
  // counted, so a source of more than 2^31 of them would otherwise overflow it.
  std::int64_t count = 0;
  // The first kLimitPerDirection of them. Past the limit the run aborts and nothing is written,
  // so the rest are not kept: memory does not grow with a source of many statements.
  std::vector<MapStatement> statements;
};

// Input, output and in-/output, in the order of kDirections.
using Accumulators = std::array<DirectionAccumulator, 3>;

// Counts a statement of a defined direction in that direction and keeps it while the direction
// is within its limit. Returns the direction's count with it; a statement of an undefined
// direction is not counted, and 0 is returned.
std::int64_t accumulate(Accumulators& accumulators, MapStatement statement);

const DirectionAccumulator& accumulatorOf(const Accumulators& accumulators, Direction direction);

}  // namespace bindscan
