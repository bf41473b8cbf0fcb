/*
 * Pins the packing of an entry value, the accepted widths and the offsets that the header's layout
 * derives.
 */
#include "image_layout.h"

#include <gtest/gtest.h>

namespace image_format {
namespace {

TEST(EntryValue, IndexSubindexAndWidthBothWays) {
  // The index 0xA001 fills the top half, 0xFE the next byte, and 64 is 0x40 in the lowest.
  EXPECT_EQ(entryValue(0xA001, 0xFE, 64), 0xA001FE40u);
  EXPECT_EQ(entryIndex(0xA001FE40), 0xA001u);
  EXPECT_EQ(entrySubindex(0xA001FE40), 0xFEu);
  EXPECT_EQ(entryWidth(0xA001FE40), 64u);
  EXPECT_EQ(entryValue(0x6040, 0, 16), 0x60400010u);
}

TEST(IsEntryWidth, TheWidthsOfTheTypeWordsOnly) {
  for (const unsigned width : {8u, 16u, 32u, 64u}) EXPECT_TRUE(isEntryWidth(width)) << width;
  for (const unsigned width : {0u, 1u, 7u, 12u, 24u, 48u, 128u, 255u}) {
    EXPECT_FALSE(isEntryWidth(width)) << width;
  }
}

TEST(ImageLayout, TheEntryTableFillsTheHeader) {
  // (512 - 32) / 4 = 120 entries.
  EXPECT_EQ(kMaxMappingEntries, 120u);
  EXPECT_EQ(kVmmVersionOffset, kVersionWordOffset + 1);
  EXPECT_EQ(kEntryTableOffset, kReservedOffset + kReservedSize);
}

}  // namespace
}  // namespace image_format
