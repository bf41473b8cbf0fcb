/*
 * Checks that the directions are counted apart from each other and where the limit starts to
 * apply.
 */
#include "statement/direction_count.h"

#include <gtest/gtest.h>

namespace statement {
namespace {

// Forty outputs go well past the limit of 16: counting does not stop there, and the other slots
// stay untouched.
TEST(DirectionCounts, EachDirectionCountsOnItsOwnAndUndefinedNotAtAll) {
  DirectionCounts counts;
  for (std::int64_t n = 1; n <= 40; ++n) EXPECT_EQ(counts.count(Direction::output), n);
  EXPECT_EQ(counts.count(Direction::undefined), 0);
  EXPECT_EQ(counts.count(Direction::input), 1);
  EXPECT_EQ(counts.of(Direction::output), 40);
  EXPECT_EQ(counts.of(Direction::input), 1);
  EXPECT_EQ(counts.of(Direction::inOut), 0);
}

TEST(IsPastLimit, TheSeventeenthIsTheFirstPast) {
  EXPECT_FALSE(isPastLimit(0));
  EXPECT_FALSE(isPastLimit(kLimitPerDirection));
  EXPECT_TRUE(isPastLimit(kLimitPerDirection + 1));
  // 2^31 is one more than a 32-bit int holds, so a narrower parameter would break this check.
  EXPECT_TRUE(isPastLimit(2147483648));
}

}  // namespace
}  // namespace statement
