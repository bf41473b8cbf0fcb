#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "statement/direction.h"
#include "statement/direction_count.h"
#include "statement/statement.h"

namespace bindscan {

// The statements of one direction that the generator writes, in source order.
struct DirectionAccumulator {
  // The first statement::kLimitPerDirection of them. Past the limit the run aborts and nothing
  // is written, so the rest are not kept: memory does not grow with a source of many statements.
  std::vector<statement::MapStatement> statements;
};

// Input, output and in-/output, in the order of statement::kDirectionWords.
using Accumulators = std::array<DirectionAccumulator, 3>;

// Keeps a statement of a defined direction, numbered count within it by the scan, while the
// direction is within its limit.
void accumulate(Accumulators& accumulators, statement::MapStatement statement, std::int64_t count);

const DirectionAccumulator& accumulatorOf(const Accumulators& accumulators,
                                          statement::Direction direction);

}  // namespace bindscan
