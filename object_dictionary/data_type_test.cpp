/*
 * Checks the data type table through its two public functions, one table of cases for each. The
 * rows take in listed types, types with width 0, the gaps between numbers and both ends of the
 * 16-bit range.
 */
#include "data_type.h"

#include <gtest/gtest.h>

#include <string>

namespace od {
namespace {

TEST(DataTypeInfo, NamesWidthsAndKindsOfTheTable) {
  struct Case {
    std::uint16_t number;
    // A std::string makes EXPECT_EQ compare characters; two const char* would be compared as
    // addresses.
    std::string name;
    int widthBits;
    DataKind kind;
  };
  const Case table[] = {
      {0x0001, "BOOLEAN", 8, DataKind::boolean},
      {0x0002, "INTEGER8", 8, DataKind::signedInteger},
      {0x0006, "UNSIGNED16", 16, DataKind::unsignedInteger},
      {0x0008, "REAL32", 32, DataKind::real},
      {0x0009, "VISIBLE_STRING", 0, DataKind::other},
      {0x0010, "INTEGER24", 0, DataKind::signedInteger},  // no type word is 24 bits wide
      {0x0011, "REAL64", 64, DataKind::real},
      {0x0015, "INTEGER64", 64, DataKind::signedInteger},
      {0x001B, "UNSIGNED64", 64, DataKind::unsignedInteger},
      {0x0000, "", 0, DataKind::other},
      {0x000E, "", 0, DataKind::other},  // the gaps of the table
      {0x0017, "", 0, DataKind::other},
      {0x0040, "", 0, DataKind::other},
      {0xFFFF, "", 0, DataKind::other},
  };
  for (const Case& c : table) {
    const DataTypeInfo info = dataTypeInfo(c.number);
    // The streamed number names the failing row in decimal: 0x0040 shows as 64.
    EXPECT_EQ(info.name, c.name) << c.number;
    EXPECT_EQ(info.widthBits, c.widthBits) << c.number;
    EXPECT_EQ(info.kind, c.kind) << c.number;
  }
}

// The unknown numbers must come out without a trailing blank, which an exact comparison of the
// whole text catches.
TEST(DataTypeText, TheNumberWithItsNameOrAlone) {
  const std::pair<std::uint16_t, std::string> table[] = {
      {0x0006, "0x0006 UNSIGNED16"},
      {0x001B, "0x001B UNSIGNED64"},
      {0x0040, "0x0040"},
      {0xABCD, "0xABCD"},
  };
  for (const auto& [number, text] : table) EXPECT_EQ(dataTypeText(number), text);
}

}  // namespace
}  // namespace od
