/*
 * Runs readDefaultValue over two tables of default-value texts, one whose rows must be read and
 * one whose rows must be refused. A row gives the text, the variable's size in bytes and
 * signedness, and the expected 64-bit value or message. Both loops pass 5 as the node-ID, so the
 * expected results count $NODEID as 5. The EXPECT checks let the remaining rows run after one
 * fails, and the text printed with a failure tells which row it was.
 */
#include "initial_values.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// Sets just the two properties that the tables vary; the other members stay as Variable's own
// initialization leaves them.
Variable variable(unsigned size, bool isSigned) {
  Variable v;
  v.size = size;
  v.isSigned = isSigned;
  return v;
}

constexpr std::optional<std::uint16_t> kInteger = 0x0007;  // UNSIGNED32
constexpr std::optional<std::uint16_t> kReal32 = 0x0008;
constexpr std::optional<std::uint16_t> kReal64 = 0x0011;

TEST(InitialValuesTest, DefaultValuesAsDescriptionsWriteThem) {
  struct Case {
    const char* text;
    unsigned size;
    bool isSigned;
    // All 64 bits are compared, so a negative result must be sign-extended past the variable's
    // size: -32768 in 2 bytes is 0xFFFFFFFFFFFF8000. The REAL32 -1 in a signed variable follows
    // the same rule: its pattern 0xBF800000 has the top bit set and becomes 0xFFFFFFFFBF800000.
    std::uint64_t value;
    std::optional<std::uint16_t> dataType = kInteger;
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
      // The node-ID (5 here) on either side of a "+", with blanks, or alone.
      {"0x600+$NODEID", 2, false, 0x605},
      {"$NODEID + 0x80", 2, false, 0x85},
      {"0x80\t+\t$nodeid", 2, false, 0x85},
      {"$NODEID", 1, false, 5},
      {"$NODEID", 1, true, 5},
      // A sign makes hex and octal a number that must fit, not a bit pattern.
      {"-0x10", 2, true, ~std::uint64_t{0xF}},
      {"-010", 1, true, ~std::uint64_t{7}},
      // REALs: a decimal fraction as its IEEE-754 bit pattern; hex is the pattern itself.
      {"5.2", 4, false, 0x40A66666, kReal32},
      {"0.0", 4, true, 0, kReal32},
      {"-1", 4, true, ~std::uint64_t{0x407FFFFF}, kReal32},
      {"1e3", 4, false, 0x447A0000, kReal32},
      {"0x3F800000", 4, false, 0x3F800000, kReal32},
      {"0.5", 8, false, 0x3FE0000000000000, kReal64},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 0;
    std::string problem;
    EXPECT_TRUE(
        readDefaultValue(c.text, 5, c.dataType, variable(c.size, c.isSigned), &value, &problem))
        << c.text << ": " << problem;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(InitialValuesTest, ValuesThatCannotBeReadOrDoNotFit) {
  struct Case {
    const char* text;
    unsigned size;
    bool isSigned;
    // The whole message, matched exactly, so rewording it fails the test. The range in it follows
    // from size and signedness: one byte gives 0..255 or -128..127.
    const char* problem;
    std::optional<std::uint16_t> dataType = kInteger;
  };
  // The range applies to the sum: $NODEID+0xFFFF is 5 + 65535 = 65540, too large for 2 bytes
  // though both parts fit. A number beyond 64 bits is refused as unreadable, not as out of range.
  const Case cases[] = {
      {"abc", 2, false, "is not a number"},
      {"0x", 2, false, "is not a number"},
      {"08", 2, false, "is not a number"},
      {"1.5", 2, false, "is not a number"},
      {"-0x10", 2, false, "does not fit the variable's type (0..65535)"},
      {"$NODEID+", 2, false, "is not a number"},
      {"+$NODEID", 2, false, "is not a number"},
      {"1+$NODEID+2", 2, false, "is not a number"},
      {"$NODEID-1", 2, false, "is not a number"},
      {"$NODEID+$NODEID", 2, false, "is not a number"},
      {"$NODE", 2, false, "is not a number"},
      {"-", 2, true, "is not a number"},
      {"nan", 4, false, "is not a number", kReal32},
      {"inf", 4, false, "is not a number", kReal32},
      {"5.2.1", 4, false, "is not a number", kReal32},
      {"5.2", 2, false, "is a REAL32, which only a 32-bit variable can start from", kReal32},
      {"5.2", 4, false, "is a REAL64, which only a 64-bit variable can start from", kReal64},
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
    // What value holds after a refusal is not checked.
    EXPECT_FALSE(
        readDefaultValue(c.text, 5, c.dataType, variable(c.size, c.isSigned), &value, &problem))
        << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

}  // namespace
}  // namespace vmmsim
