/*
 * Checks the direction table from three sides: the words it accepts, the match between its order
 * and the enum's values, and the name and access flags of each entry.
 */
#include "statement/direction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statement {
namespace {

// The near misses show that the match neither folds case nor trims: "InOut" is a listed word but
// "inOut" is not, and one trailing blank is enough to make "input " undefined.
TEST(DirectionOf, DirectionWordsAndNearMisses) {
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

// Addresses are compared, not contents, so each lookup must land on the very entry it started
// from. An entry moved out of the enum's order fails here.
TEST(Directions, TableInTheOrderOfTheEnum) {
  for (const DirectionWords& words : kDirectionWords) {
    EXPECT_EQ(&wordsOf(words.direction), &words);
    EXPECT_EQ(&kDirectionWords[directionSlot(words.direction)], &words);
  }
}

TEST(Directions, NamesAndWhatTheProgramDoesWithTheObject) {
  // The expected values are written out again and not taken from the table, so that a changed flag
  // or name there shows up.
  struct Case {
    Direction direction;
    std::string_view name;
    bool reads;
    bool writes;
  };
  const Case table[] = {
      {Direction::input, "input", true, false},
      {Direction::output, "output", false, true},
      {Direction::inOut, "inout", true, true},
  };
  for (const Case& c : table) {
    EXPECT_EQ(directionName(c.direction), c.name);
    EXPECT_EQ(wordsOf(c.direction).reads, c.reads) << c.name;
    EXPECT_EQ(wordsOf(c.direction).writes, c.writes) << c.name;
  }
}

}  // namespace
}  // namespace statement
