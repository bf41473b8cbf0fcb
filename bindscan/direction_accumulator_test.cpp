/*
 * Feeds hand-made statements to the accumulators and checks which ones are kept: those of a
 * direction up to its limit, and none whose direction is undefined.
 */
#include "direction_accumulator.h"

#include <gtest/gtest.h>

#include <string>

namespace bindscan {
namespace {

statement::MapStatement statementOf(statement::Direction direction, const std::string& name) {
  statement::MapStatement statement;
  statement.direction = direction;
  statement.name = name;
  return statement;
}

TEST(Accumulate, EachDirectionKeepsAtMostItsLimit) {
  Accumulators accumulators;
  statement::DirectionCounts counts;
  // Forty statements run well past the limit of 16. Each is named by its number, so "1" at the
  // front and "16" at the back show that the earliest are kept and the later ones do not push them
  // out.
  for (int n = 1; n <= 40; ++n) {
    accumulate(accumulators, statementOf(statement::Direction::output, std::to_string(n)),
               counts.count(statement::Direction::output));
  }
  const DirectionAccumulator& outputs = accumulatorOf(accumulators, statement::Direction::output);
  ASSERT_EQ(outputs.statements.size(), static_cast<std::size_t>(statement::kLimitPerDirection));
  EXPECT_EQ(outputs.statements.front().name, "1");
  EXPECT_EQ(outputs.statements.back().name, "16");
  // The other two directions stay empty, so no output landed in a neighbouring slot.
  EXPECT_TRUE(accumulatorOf(accumulators, statement::Direction::input).statements.empty());
  EXPECT_TRUE(accumulatorOf(accumulators, statement::Direction::inOut).statements.empty());
}

TEST(Accumulate, UndefinedDirectionIsNotKept) {
  Accumulators accumulators;
  // The count of 0 is below the limit, which leaves the direction as the reason for the drop.
  accumulate(accumulators, statementOf(statement::Direction::undefined, "x"), 0);
  for (const DirectionAccumulator& accumulator : accumulators) {
    EXPECT_TRUE(accumulator.statements.empty());
  }
}

}  // namespace
}  // namespace bindscan
