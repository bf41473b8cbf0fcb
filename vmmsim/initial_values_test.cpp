#include "initial_values.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

Variable variable(unsigned size, bool isSigned) {
  Variable v;
  v.size = size;
  v.isSigned = isSigned;
  return v;
}

TEST(InitialValuesTest, DefaultValuesAsDescriptionsWriteThem) {
  struct Case {
    const char* text;
    unsigned size;
    bool isSigned;
    std::uint64_t value;
  };
  const Case cases[] = {
      {"100", 2, false, 100},
      {" 0x1F ", 1, false, 0x1F},
      {"0X1f", 1, false, 0x1F},
      {"017", 1, false, 15},
      {"0", 1, false, 0},
      {"-1", 2, true, ~std::uint64_t{0}},
      {"-32768", 2, true, ~std::uint64_t{0x7FFF}},
      {"32767", 2, true, 0x7FFF},
      {"0xFFFF", 2, true, ~std::uint64_t{0}},  // the bit pattern: -1
      {"$NODEID+0x180", 2, false, 0x185},
      {"$nodeid+10", 1, false, 15},
      {"$NodeId+-6", 1, true, ~std::uint64_t{0}},
      {"18446744073709551615", 8, false, ~std::uint64_t{0}},
      {"-9223372036854775808", 8, true, std::uint64_t{1} << 63},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 0;
    std::string problem;
    EXPECT_TRUE(readDefaultValue(c.text, 5, variable(c.size, c.isSigned), &value, &problem))
        << c.text << ": " << problem;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(InitialValuesTest, ValuesThatCannotBeReadOrDoNotFit) {
  struct Case {
    const char* text;
    unsigned size;
    bool isSigned;
    const char* problem;
  };
  const Case cases[] = {
      {"abc", 2, false, "is not a number"},
      {"0x", 2, false, "is not a number"},
      {"08", 2, false, "is not a number"},
      {"1.5", 2, false, "is not a number"},
      {"-0x10", 2, true, "is not a number"},
      {"$NODEID", 2, false, "is not a number"},
      {"256", 1, false, "does not fit the variable's type (0..255)"},
      {"-1", 1, false, "does not fit the variable's type (0..255)"},
      {"128", 1, true, "does not fit the variable's type (-128..127)"},
      {"-129", 1, true, "does not fit the variable's type (-128..127)"},
      {"0x100", 1, true, "does not fit the variable's type (-128..127)"},
      {"$NODEID+0xFFFF", 2, false, "does not fit the variable's type (0..65535)"},
      {"99999999999999999999", 8, false, "is not a number"},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 0;
    std::string problem;
    EXPECT_FALSE(readDefaultValue(c.text, 5, variable(c.size, c.isSigned), &value, &problem))
        << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

}  // namespace
}  // namespace vmmsim
