/*
 * Pins down how single digits, digit prefixes and whole numbers are parsed, from bases 2 to 16,
 * mostly at the edges where a value is just accepted or just refused. Each test walks a table of
 * inputs and expected results, with std::nullopt standing for a refusal. The tests share no state,
 * and EXPECT_EQ lets the remaining rows run after a mismatch, so the streamed input tells which
 * row failed.
 */
#include "text/hex_digit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace text {
namespace {

TEST(HexDigitValue, TheTwentyTwoAsciiDigitsAndNoOtherByte) {
  const std::pair<char, unsigned> digits[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15},
                                              {'A', 10}, {'F', 15}, {'c', 12}, {'D', 13}};
  for (const auto& [c, value] : digits) EXPECT_EQ(hexDigitValue(c), value) << c;
  // The neighbours of the digits and letters, and the bytes some locales take for digits.
  for (const char c : std::string("/:@G`gxX \xB2\xB9\xFF", 13)) {
    // The length 13 takes in the literal's terminating NUL after its 12 written bytes. The byte is
    // printed as a number because some have no printable form.
    EXPECT_EQ(hexDigitValue(c), std::nullopt) << static_cast<int>(c);
  }
  int count = 0;
  // An int counter can reach 256 and end the loop, which an 8-bit one could not.
  for (int byte = 0; byte < 256; ++byte) {
    if (hexDigitValue(static_cast<char>(byte))) ++count;
  }
  // 10 decimal digits plus 6 letters in two cases; a wrongly accepted byte that the samples above
  // miss would raise the count.
  EXPECT_EQ(count, 22);
}

TEST(DigitValue, OnlyTheDigitsBelowTheBase) {
  const struct {
    char c;
    unsigned base;
    std::optional<unsigned> value;
  } table[] = {
      {'1', 2, 1},  {'2', 2, std::nullopt},  {'7', 8, 7},   {'8', 8, std::nullopt},
      {'9', 10, 9}, {'a', 10, std::nullopt}, {'F', 16, 15}, {'g', 16, std::nullopt},
      {'0', 16, 0}, {'-', 10, std::nullopt}, {'B', 12, 11}, {'C', 12, std::nullopt},
  };
  for (const auto& row : table) EXPECT_EQ(digitValue(row.c, row.base), row.value) << row.c;
}

TEST(HexDigitCount, TheDigitsTextBeginsWith) {
  // In "0x12" the count stops at the x, so a prefix is not skipped and the result is 1.
  const std::pair<std::string, std::size_t> table[] = {
      {"", 0}, {"6040", 4}, {"6040sub1", 4}, {"abcdefg", 6}, {"x12", 0}, {"0x12", 1},
  };
  for (const auto& [text, count] : table) EXPECT_EQ(hexDigitCount(text), count) << text;
}

TEST(DigitsValue, WholeTextWithinTheLimit) {
  constexpr std::uint64_t kMax64 = UINT64_MAX;
  const struct {
    std::string digits;
    unsigned base;
    // Inclusive: with 0xFFFF, "ffFF" passes and "10000" does not.
    std::uint64_t limit;
    std::optional<std::uint64_t> value;
  } table[] = {
      {"6040", 16, 0xFFFF, 0x6040},
      {"ffFF", 16, 0xFFFF, 0xFFFF},
      {"10000", 16, 0xFFFF, std::nullopt},
      {"00000000000000000000000000ff", 16, 0xFF, 0xFF},  // zeros do not count toward the limit
      {"", 16, 0xFFFF, std::nullopt},
      {"12g", 16, 0xFFFF, std::nullopt},
      {"1 ", 16, 0xFFFF, std::nullopt},
      {"4294967295", 10, UINT32_MAX, UINT32_MAX},
      {"4294967296", 10, UINT32_MAX, std::nullopt},
      {"12a", 10, UINT32_MAX, std::nullopt},
      {"777", 8, UINT32_MAX, 0777},
      {"78", 8, UINT32_MAX, std::nullopt},
      {"FFFFFFFFFFFFFFFF", 16, kMax64, kMax64},
      {"10000000000000000", 16, kMax64, std::nullopt},  // would wrap to 0
      {"18446744073709551615", 10, kMax64, kMax64},
      {"18446744073709551616", 10, kMax64, std::nullopt},
      {"5", 10, 4, std::nullopt},  // one digit past the limit
      {"0", 10, 0, 0},
  };
  for (const auto& row : table) {
    // For 18446744073709551616, the first 19 digits times 10 still fit in 64 bits; adding the last
    // 6 is what overflows.
    EXPECT_EQ(digitsValue(row.digits, row.base, row.limit), row.value)
        << row.digits << " in base " << row.base;
  }
}

}  // namespace
}  // namespace text
