/*
 * Checks the value functions on the edges of each width and signedness: loading and storing bytes,
 * parsing cells, and writing ranges, decimals and hex. Expected values are spelled as 64-bit
 * patterns, so ~0 stands for -1 in a signed type and for the largest value in U64.
 */
#include "value.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

constexpr ValueType kU8{1, false};
constexpr ValueType kS8{1, true};
constexpr ValueType kS16{2, true};
constexpr ValueType kU64{8, false};
constexpr ValueType kS64{8, true};

TEST(ValueTest, BytesLoadSignExtendedAndStoreTheWidthOnly) {
  const unsigned char bytes[] = {0xFE, 0xFF, 0x7F, 0x55};
  // The bytes FE FF read as 0xFFFE; bit 15 is set, so the upper 48 bits fill with ones. Read as
  // four signed bytes below, the top byte 0x55 has its high bit clear and nothing is extended.
  EXPECT_EQ(loadValue(kS16, bytes), ~std::uint64_t{1});  // -2
  EXPECT_EQ(loadValue(ValueType{2, false}, bytes), 0xFFFEu);
  EXPECT_EQ(loadValue(ValueType{4, true}, bytes), 0x557FFFFEu);
  // The 0xAA filler differs from the stored 0xFF, so a write past the two bytes would show.
  unsigned char out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  storeValue(kS16, ~std::uint64_t{0}, out);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0xAA);  // nothing past the width
}

TEST(ValueTest, CellsAsTheTypeReadsThem) {
  struct Case {
    const char* text;
    ValueType type;
    ValueParse outcome;
    std::uint64_t value;
  };
  // Bad syntax wins over a bad range: twenty nines followed by "x" is notNumber although the
  // digits alone overflow 64 bits. A minus sign on an unsigned type is still a number, hence
  // outOfRange for "-1".
  const Case cases[] = {
      {"255", kU8, ValueParse::ok, 255},
      {"256", kU8, ValueParse::outOfRange, 0},
      {"-0", kU8, ValueParse::ok, 0},
      {"-1", kU8, ValueParse::outOfRange, 0},
      {"0xFF", kS8, ValueParse::ok, ~std::uint64_t{0}},  // the bit pattern
      {"0x100", kS8, ValueParse::outOfRange, 0},
      {"-128", kS8, ValueParse::ok, static_cast<std::uint64_t>(-128)},
      {"-129", kS8, ValueParse::outOfRange, 0},
      {"-0x1", kS8, ValueParse::notNumber, 0},
      {"0x", kU8, ValueParse::notNumber, 0},
      {"", kU8, ValueParse::notNumber, 0},
      {"+1", kU8, ValueParse::notNumber, 0},
      {"1 ", kU8, ValueParse::notNumber, 0},
      {"18446744073709551615", kU64, ValueParse::ok, ~std::uint64_t{0}},
      {"18446744073709551616", kU64, ValueParse::outOfRange, 0},
      {"99999999999999999999x", kU64, ValueParse::notNumber, 0},
      {"-9223372036854775808", kS64, ValueParse::ok, std::uint64_t{1} << 63},
      {"9223372036854775808", kS64, ValueParse::outOfRange, 0},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 0;
    EXPECT_EQ(parseValue(c.text, c.type, &value), c.outcome) << c.text;
    // The 0 in the failing rows is filler; the output is compared on success alone.
    if (c.outcome == ValueParse::ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(ValueTest, TextsAndOrder) {
  EXPECT_EQ(rangeText(kS8), "-128..127");
  EXPECT_EQ(rangeText(kU64), "0..18446744073709551615");
  EXPECT_EQ(rangeText(kS64), "-9223372036854775808..9223372036854775807");
  EXPECT_EQ(typeName(kS16), "S16");
  EXPECT_EQ(decimalText(kS16, ~std::uint64_t{0}), "-1");
  EXPECT_EQ(decimalText(kU64, ~std::uint64_t{0}), "18446744073709551615");
  EXPECT_EQ(hexText(kS16, ~std::uint64_t{0}), "0xffff");
  // Compared as plain 64-bit numbers, -1 would lie far above 3, so this passes only with signed
  // ordering.
  EXPECT_TRUE(inRange(kS8, ~std::uint64_t{0}, static_cast<std::uint64_t>(-5), 3));
  EXPECT_FALSE(inRange(kU8, 200, 0, 100));
  EXPECT_EQ(plotValue(kS8, ~std::uint64_t{0}), -1.0);
  std::uint64_t cycle = 0;
  EXPECT_TRUE(parseCount("0x10", &cycle));
  EXPECT_EQ(cycle, 16u);
  EXPECT_FALSE(parseCount("-1", &cycle));
  EXPECT_FALSE(parseCount("18446744073709551616", &cycle));
}

}  // namespace
}  // namespace vmmsim
