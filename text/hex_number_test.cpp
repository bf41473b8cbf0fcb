/*
 * Checks upper-case digits and zero padding in hexNumber.
 */
#include "text/hex_number.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(HexNumber, UpperCaseDigitsPaddedToTheWidth) {
  EXPECT_EQ(hexNumber(0x607a, 4), "0x607A");
  EXPECT_EQ(hexNumber(0, 2), "0x00");
  EXPECT_EQ(hexNumber(0x7, 4), "0x0007");
  // The width is a minimum: five digits stay five when four are asked for.
  EXPECT_EQ(hexNumber(0x12345, 4), "0x12345");
  EXPECT_EQ(hexNumber(0xFFFFFFFFu, 8), "0xFFFFFFFF");
}

}  // namespace
}  // namespace text
