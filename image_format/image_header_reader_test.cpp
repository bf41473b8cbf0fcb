/*
 * Checks how an image's header is read, from two sides. The parsing tests build an ImageHead in
 * memory with headWithCounts or by hand, cut it short where needed and pass it to the parsing
 * functions, so they need no file. The other tests send real files and a device through
 * readImageHead to see how many bytes arrive and which size is reported.
 */
#include "image_header_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image_layout.h"

namespace image_format {
namespace {

// Overwrites four bytes in place, lowest first; the vector must already reach offset + 4, since
// nothing here grows it.
void putWord(std::vector<unsigned char>* bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t byte = 0; byte < 4; ++byte) {
    (*bytes)[offset + byte] = static_cast<unsigned char>(value >> (8 * byte));
  }
}

// A whole header with the given counts whose every slot holds its own number plus 1.
ImageHead headWithCounts(std::uint32_t in, std::uint32_t out, std::uint32_t inOut) {
  ImageHead head;
  head.bytes.assign(kImageHeaderSize, 0);
  head.fileSize = kImageHeaderSize;
  putWord(&head.bytes, kCountsOffset, in);
  putWord(&head.bytes, kCountsOffset + 4, out);
  putWord(&head.bytes, kCountsOffset + 8, inOut);
  // Every slot is filled, not just those the counts claim, so a reader that runs past the counts
  // returns extra entries instead of stopping by luck.
  for (std::size_t slot = 0; slot < kMaxMappingEntries; ++slot) {
    putWord(&head.bytes, kEntryTableOffset + 4 * slot, static_cast<std::uint32_t>(slot + 1));
  }
  return head;
}

std::vector<std::size_t> sectionsOf(const std::vector<MappingEntry>& entries) {
  std::vector<std::size_t> sections;
  for (const MappingEntry& entry : entries) sections.push_back(entry.section);
  return sections;
}

TEST(ReadEntries, SlotsFollowTheCountsAcrossEmptySections) {
  struct Case {
    std::uint32_t in, out, inOut;
    std::vector<std::size_t> sections;
  };
  // An empty section takes no slot: with counts 1, 0, 2, slot 0 is an input and slots 1 and 2 are
  // both in-/outputs.
  const std::vector<Case> cases = {
      {0, 0, 0, {}},     {1, 0, 2, {0, 2, 2}},    {0, 0, 3, {2, 2, 2}},
      {0, 2, 0, {1, 1}}, {2, 1, 1, {0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    const std::vector<MappingEntry> entries = readEntries(headWithCounts(c.in, c.out, c.inOut));
    EXPECT_EQ(sectionsOf(entries), c.sections) << c.in << " " << c.out << " " << c.inOut;
    // The value is the slot number plus 1, so this also shows that each entry was read from its
    // own place in the table.
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
      EXPECT_EQ(entries[slot].slot, slot);
      EXPECT_EQ(entries[slot].value, slot + 1);
    }
  }
}

TEST(ReadEntries, HugeCountsStopAtTheTable) {
  // A 32-bit sum of the first counts would wrap, 0xFFFFFFFF + 5 giving 4, and pass for a short
  // table. The last counts add up to 121, one more than the table holds.
  for (const auto& counts : {std::vector<std::uint32_t>{0xFFFFFFFF, 5, 0},
                             std::vector<std::uint32_t>{0, 0xFFFFFFFF, 0xFFFFFFFF},
                             std::vector<std::uint32_t>{100, 0, 21}}) {
    const ImageHead head = headWithCounts(counts[0], counts[1], counts[2]);
    const std::vector<MappingEntry> entries = readEntries(head);
    ASSERT_EQ(entries.size(), kMaxMappingEntries);
    EXPECT_EQ(entries.back().value, kMaxMappingEntries);
    EXPECT_EQ(usedSlots(head), kMaxMappingEntries);
  }
  // The sum itself is not capped, and at 0x2FFFFFFFD it needs more than 32 bits.
  EXPECT_EQ(countSum(headWithCounts(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)), 3 * 0xFFFFFFFFull);
}

TEST(ReadEntries, AShortFileEndsTheEntriesAtItsLastWholeSlot) {
  ImageHead head = headWithCounts(3, 2, 1);
  // That leaves 43 bytes: slots 0 and 1 are whole and slot 2 has three of its four bytes, although
  // the counts claim six entries.
  head.bytes.resize(kEntryTableOffset + 4 * 2 + 3);  // slot 2 is cut
  head.fileSize = head.bytes.size();
  EXPECT_EQ(readEntries(head).size(), 2u);
  // With 23 bytes the first two counts are whole, but without the third there is no sum, and so no
  // slots and no entries.
  head.bytes.resize(kCountsOffset + 11);  // the in-/output count is cut
  EXPECT_FALSE(countSum(head));
  EXPECT_TRUE(readEntries(head).empty());
  EXPECT_EQ(usedSlots(head), 0u);
}

TEST(HeaderFields, WordsAreLittleEndianAndNeverReadPastTheFile) {
  ImageHead head;
  head.bytes = {0x11, 0x22, 0x33, 0x44, 0x55};
  EXPECT_EQ(wordAt(head, 0), 0x44332211u);
  // Offset 1 is the last one at which a word fits into five bytes.
  EXPECT_EQ(wordAt(head, 1), 0x55443322u);
  EXPECT_FALSE(wordAt(head, 2));
  EXPECT_FALSE(wordAt(head, 1000));
  EXPECT_EQ(bytesAt(head, 3, 8), (std::vector<unsigned char>{0x44, 0x55}));
  // An offset equal to the size is allowed and gives an empty result.
  EXPECT_TRUE(bytesAt(head, 5, 1).empty());
}

// Gives each test its own path in the temporary directory and removes the file afterwards. No file
// exists until the test calls write.
class ImageFile : public testing::Test {
 protected:
  // A file per test: ctest runs the tests of this fixture side by side, and one's TearDown would
  // remove the file another is reading.
  std::string path = testing::TempDir() + "image_header_reader_test_" +
                     testing::UnitTest::GetInstance()->current_test_info()->name() + ".usr";

  void write(std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The pattern repeats every 251 bytes, which fits no power of two, so data from a wrong block
    // offset would differ: byte 512 holds 10, not 0.
    for (std::size_t n = 0; n < size; ++n) std::fputc(static_cast<int>(n % 251), file);
    std::fclose(file);
  }
  void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(ImageFile, HoldsTheHeaderAndTheSizeTheFileSystemGives) {
  // The sizes lie on both sides of the 512-byte header, and the last adds several blocks that must
  // not be read. Opening with "wb" empties the file, so each size replaces the one before.
  for (const std::size_t size : {0u, 100u, 511u, 512u, 513u, 512u + 3 * 4096u + 7u}) {
    write(size);
    ImageHead head;
    host::IoResult error = host::IoResult::ok;
    ASSERT_TRUE(readImageHead(path, &head, &error));
    EXPECT_EQ(head.fileSize, size);
    EXPECT_EQ(head.bytes.size(), std::min<std::size_t>(size, kImageHeaderSize));
    // Byte 300 should be 49; the files of 0 and 100 bytes do not reach it.
    if (size > 300) {
      EXPECT_EQ(head.bytes[300], 300 % 251);
    }
  }
}

// The device never ends, so the test finishes only if the read is bounded.
TEST(ImageHeadOfADevice, OnlyTheHeaderIsReadAndTheSizeIsUnknown) {
  ImageHead head;
  host::IoResult error = host::IoResult::ok;
  ASSERT_TRUE(readImageHead("/dev/zero", &head, &error));
  EXPECT_EQ(head.bytes, std::vector<unsigned char>(kImageHeaderSize, 0));
  EXPECT_FALSE(head.fileSize);
}

TEST_F(ImageFile, MissingFileFailsToOpen) {
  ImageHead head;
  host::IoResult error = host::IoResult::ok;
  EXPECT_FALSE(readImageHead(path + "xxx", &head, &error));
  EXPECT_EQ(error, host::IoResult::openFailed);
}

}  // namespace
}  // namespace image_format
