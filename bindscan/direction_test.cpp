/*
 * Checks the word lookup against accepted words and near misses, and the slot arithmetic against
 * the order of kDirections.
 */
#include "direction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bindscan {
namespace {

TEST(DirectionOf, DirectionWordsAndNearMisses) {
  // The match is exact in case and length: "InOut" is accepted but "inOut" is not, and one
  // trailing space is enough to miss.
  const std::vector<std::pair<std::string, Direction>> table = {
      {"input", Direction::input},     {"Input", Direction::input},
      {"output", Direction::output},   {"Output", Direction::output},
      {"inout", Direction::inOut},     {"Inout", Direction::inOut},
      {"InOut", Direction::inOut},     {"INPUT", Direction::undefined},
      {"inOut", Direction::undefined}, {"input ", Direction::undefined},
      {"", Direction::undefined},
  };
  for (const auto& [word, direction] : table) EXPECT_EQ(directionOf(word), direction) << word;
}

TEST(Directions, TableInTheOrderOfTheEnum) {
  for (const DirectionTraits& traits : kDirections) {
    // Addresses are compared, not contents, so a row moved out of the enum's order fails here.
    EXPECT_EQ(&traitsOf(traits.direction), &traits);
    EXPECT_EQ(&kDirections[directionSlot(traits.direction)], &traits);
  }
}

}  // namespace
}  // namespace bindscan
