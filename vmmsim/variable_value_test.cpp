/*
 * Checks that a variable's display settings steer how its values are written and parsed, and that
 * both fall back to plain numbers where no name applies.
 */
#include "variable_value.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// The values 0 and 2 leave a gap at 1, which the tests use for a value without a name.
Variable enumeration() {
  Variable mode;
  mode.name = "ctl::mode";
  mode.direction = Direction::watched;
  mode.size = 1;
  mode.display = Display::enumerator;
  mode.enumerators = {{0, "Idle"}, {2, "Run"}};
  return mode;
}

TEST(VariableText, EnumeratorsByNamePointersInHex) {
  const Variable mode = enumeration();
  EXPECT_EQ(variableText(mode, 2), "Run");
  EXPECT_EQ(variableText(mode, 1), "1");  // no enumerator has it
  Variable pointer;
  pointer.size = 4;
  pointer.display = Display::pointer;
  EXPECT_EQ(variableText(pointer, 0x162), "0x162");
  Variable number;
  number.size = 2;
  number.isSigned = true;
  // variableText expects a held value, so the raw 0xffff is sign-extended first.
  EXPECT_EQ(variableText(number, extendValue(number.type(), 0xffff)), "-1");
}

TEST(ParseVariableValue, EnumeratorsBoolsAndNumbers) {
  const Variable mode = enumeration();
  Variable flag;
  flag.isBoolean = true;
  struct Case {
    const Variable* variable;
    const char* text;
    ValueParse outcome;
    std::uint64_t value;
  };
  // A word that is no enumerator falls through to number parsing: "Running" gives notNumber, "256"
  // exceeds the one-byte width, and "true" means nothing without isBoolean.
  const Case cases[] = {
      {&mode, "Run", ValueParse::ok, 2},         {&mode, "ctl::Mode::Idle", ValueParse::ok, 0},
      {&mode, "2", ValueParse::ok, 2},           {&mode, "Running", ValueParse::notNumber, 0},
      {&mode, "256", ValueParse::outOfRange, 0}, {&flag, "true", ValueParse::ok, 1},
      {&flag, "false", ValueParse::ok, 0},       {&flag, "True", ValueParse::notNumber, 0},
      {&mode, "true", ValueParse::notNumber, 0},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 99;
    EXPECT_EQ(parseVariableValue(c.text, *c.variable, &value), c.outcome) << c.text;
    if (c.outcome == ValueParse::ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace vmmsim
