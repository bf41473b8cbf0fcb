/*
 * Holds kDirections to the order of statement::kDirectionWords, slot by slot, because accumulators
 * are picked by slot while the texts come from the rows.
 */
#include "direction_traits.h"

#include <gtest/gtest.h>

namespace bindscan {
namespace {

TEST(DirectionTraits, InTheOrderOfTheDirectionWords) {
  for (std::size_t slot = 0; slot < kDirections.size(); ++slot) {
    EXPECT_EQ(kDirections[slot].direction, statement::kDirectionWords[slot].direction);
    EXPECT_EQ(statement::directionSlot(kDirections[slot].direction), slot);
  }
}

}  // namespace
}  // namespace bindscan
