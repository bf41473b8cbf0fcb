/*
 * Checks how section lists are turned into the bytes of a header. Each test fills SectionLists,
 * calls fillImageHeader and compares the result with literal bytes, with words read back by
 * loadWord, or with the pattern that was there before.
 */
#include "image_header.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "word_codec.h"

namespace image_format {
namespace {

std::uint32_t wordAt(const ImageHeader& header, std::size_t offset) {
  return loadWord(header.data() + offset);
}

TEST(FillImageHeader, WorkedExample) {
  const SectionLists lists = {{{0x60400010, 0x60600008}, {0x60410010}, {}}};
  ImageHeader header;
  // A nonzero fill exposes any byte that fillImageHeader leaves unwritten, such as the zeros
  // expected after the last entry.
  header.fill(0xEE);
  ASSERT_TRUE(fillImageHeader(lists, &header));
  // In turn: the magic, the version word 256, the header size 512, the counts 2, 1 and 0, eight
  // reserved zero bytes, and from offset 32 the three entries.
  const unsigned char head[48] = {0x4B, 0x52, 0x50, 0x58, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,
                                  0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x10, 0x00, 0x40, 0x60, 0x08, 0x00, 0x60, 0x60,
                                  0x10, 0x00, 0x41, 0x60, 0x00, 0x00, 0x00, 0x00};
  for (std::size_t at = 0; at < sizeof head; ++at) EXPECT_EQ(header[at], head[at]) << at;
  for (std::size_t at = sizeof head; at < header.size(); ++at) EXPECT_EQ(header[at], 0) << at;
}

TEST(FillImageHeader, EntriesFollowEachOtherAcrossSectionsUpToTheLastSlot) {
  SectionLists lists;
  // Deals 40 values to each list, 120 in all, so the second section starts at slot 40 with
  // 0x80000001.
  for (std::uint32_t n = 0; n < 120; ++n) lists[n % 3].push_back(0x80000000u + n);
  ImageHeader header;
  ASSERT_TRUE(fillImageHeader(lists, &header));
  EXPECT_EQ(wordAt(header, 12), 40u);
  EXPECT_EQ(wordAt(header, 16), 40u);
  EXPECT_EQ(wordAt(header, 20), 40u);
  std::size_t slot = 0;
  for (const auto& list : lists) {
    for (const std::uint32_t value : list) EXPECT_EQ(wordAt(header, 32 + 4 * slot++), value);
  }
  EXPECT_EQ(32 + 4 * slot, kImageHeaderSize);
}

TEST(FillImageHeader, RefusesMoreEntriesThanTheTableHolds) {
  SectionLists lists;
  lists[0].assign(60, 1);
  lists[2].assign(61, 2);
  ImageHeader header;
  // The pattern must survive the refusal: the header is not touched when the 121 entries do not
  // fit.
  header.fill(0xEE);
  EXPECT_EQ(mappingEntryCount(lists), 121u);
  EXPECT_FALSE(fillImageHeader(lists, &header));
  for (const unsigned char byte : header) EXPECT_EQ(byte, 0xEE);
}

}  // namespace
}  // namespace image_format
