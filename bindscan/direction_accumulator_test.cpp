#include "direction_accumulator.h"

#include <gtest/gtest.h>

namespace bindscan {
namespace {

MapStatement statementOf(Direction direction, const std::string& name) {
  MapStatement statement;
  statement.direction = direction;
  statement.name = name;
  return statement;
}

TEST(Accumulate, EachDirectionKeepsAtMostItsLimit) {
  Accumulators accumulators;
  for (int n = 1; n <= 40; ++n) {
    EXPECT_EQ(accumulate(accumulators, statementOf(Direction::output, std::to_string(n))), n);
  }
  const DirectionAccumulator& outputs = accumulatorOf(accumulators, Direction::output);
  EXPECT_EQ(outputs.count, 40);
  ASSERT_EQ(outputs.statements.size(), static_cast<std::size_t>(kLimitPerDirection));
  EXPECT_EQ(outputs.statements.front().name, "1");
  EXPECT_EQ(outputs.statements.back().name, "16");
  EXPECT_EQ(accumulatorOf(accumulators, Direction::input).count, 0);
  EXPECT_EQ(accumulatorOf(accumulators, Direction::inOut).count, 0);
}

TEST(Accumulate, UndefinedDirectionIsNotCounted) {
  Accumulators accumulators;
  EXPECT_EQ(accumulate(accumulators, statementOf(Direction::undefined, "x")), 0);
  for (const DirectionAccumulator& accumulator : accumulators) {
    EXPECT_EQ(accumulator.count, 0);
    EXPECT_TRUE(accumulator.statements.empty());
  }
}

TEST(Accumulate, CountGoesOnPastThirtyTwoBits) {
  Accumulators accumulators;
  accumulators[0].count = 2147483647;
  EXPECT_EQ(accumulate(accumulators, statementOf(Direction::input, "v")), 2147483648);
  EXPECT_TRUE(accumulators[0].statements.empty());
}

}  // namespace
}  // namespace bindscan
