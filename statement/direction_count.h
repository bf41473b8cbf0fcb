#pragma once

#include <array>
#include <cstdint>

#include "statement/direction.h"

namespace statement {

// The statements of each direction so far: the one count behind the per-direction limit.
class DirectionCounts {
 public:
  // Counts a statement of the direction and gives its number within it, this one included; a
  // statement of an undefined direction is not counted, and 0 is given. As wide as a line
  // number: a source of more than 2^31 statements would otherwise overflow it.
  std::int64_t count(Direction direction);

  std::int64_t of(Direction direction) const;

 private:
  std::array<std::int64_t, 3> counts_{};
};

// Whether the statement numbered count within its direction goes past the limit.
inline bool isPastLimit(std::int64_t count) { return count > kLimitPerDirection; }

}  // namespace statement
