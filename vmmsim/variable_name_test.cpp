/*
 * Runs both directions of the naming code, variable to column name and name to variable, on one
 * small table. Cases refer to variables by their position in that table, so reordering it changes
 * the expected results.
 */
#include "variable_name.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// speed is in both In and Out to make the bare name ambiguous, mode and sum occur once, and
// subindex 10 needs two decimal digits.
Variables sample() {
  Variables variables(4);
  variables[0] = {"speed", Direction::input, 2, true, 0x100, 0x2001, 1};
  variables[1] = {"mode", Direction::input, 1, false, 0x102, 0x2001, 2};
  variables[2] = {"speed", Direction::output, 2, true, 0x104, 0x2100, 1};
  variables[3] = {"sum", Direction::inOut, 4, true, 0x108, 0x2200, 10};
  return variables;
}

TEST(ColumnName, QualifiesOnlyNamesThatAreInMoreThanOneStructure) {
  const Variables variables = sample();
  EXPECT_EQ(columnName(variables, 0), "In.speed");
  EXPECT_EQ(columnName(variables, 1), "mode");
  EXPECT_EQ(columnName(variables, 2), "Out.speed");
  EXPECT_EQ(columnName(variables, 3), "sum");
}

TEST(FindVariable, ByNameQualifiedNameOrObject) {
  const Variables variables = sample();
  struct Case {
    const char* name;
    NameLookup::Outcome outcome;
    // Compared only when the outcome is found; the other rows carry 0 as filler.
    std::size_t variable;
  };
  // "0x201:2", "0x2001:" and "0x2001:256" don't fit the object form, so they end up looked up as
  // member names; "0x2001:3" does fit, but no variable has that subindex.
  const Case cases[] = {
      {"mode", NameLookup::Outcome::found, 1},
      {"In.mode", NameLookup::Outcome::found, 1},
      {"Out.mode", NameLookup::Outcome::unknown, 0},
      {"InOut.sum", NameLookup::Outcome::found, 3},
      {"Out.speed", NameLookup::Outcome::found, 2},
      {"speed", NameLookup::Outcome::ambiguous, 0},
      {"0x2001:2", NameLookup::Outcome::found, 1},
      {"0X2001:2", NameLookup::Outcome::found, 1},
      {"0x2200:10", NameLookup::Outcome::found, 3},
      {"0x2200:010", NameLookup::Outcome::found, 3},
      {"0x2001:3", NameLookup::Outcome::unknown, 0},
      {"0x201:2", NameLookup::Outcome::unknown, 0},
      {"0x2001:", NameLookup::Outcome::unknown, 0},
      {"0x2001:256", NameLookup::Outcome::unknown, 0},
      {"Mode", NameLookup::Outcome::unknown, 0},
      {"", NameLookup::Outcome::unknown, 0},
  };
  for (const Case& c : cases) {
    const NameLookup lookup = findVariable(variables, c.name);
    EXPECT_EQ(lookup.outcome, c.outcome) << c.name;
    if (c.outcome == NameLookup::Outcome::found) {
      EXPECT_EQ(lookup.variable, c.variable) << c.name;
    }
  }
  EXPECT_EQ(findVariable(variables, "speed").candidates, "In.speed, Out.speed");
}

}  // namespace
}  // namespace vmmsim
