/*
 * Turns the section lists into the fixed header in memory; writing it out is left to the caller.
 */
#include "image_header.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kVersionWord = 256;  // its second byte is the VMM version byte, 1

// Shifting puts the low byte first whatever the host's byte order: 256 is stored as 00 01 00 00.
void store(ImageHeader* header, std::size_t offset, std::uint32_t value) {
  for (std::size_t byte = 0; byte < kWordSize; ++byte) {
    (*header)[offset + byte] = static_cast<unsigned char>(value >> (8 * byte));
  }
}

}  // namespace

std::size_t mappingEntryCount(const SectionLists& lists) {
  std::size_t count = 0;
  for (const auto& list : lists) count += list.size();
  return count;
}

bool fillImageHeader(const SectionLists& lists, ImageHeader* header) {
  // Checked before the first store, so that slot stays below 120 and the last word starts at 32 +
  // 4 * 119 = 508, inside the 512 bytes.
  if (mappingEntryCount(lists) > kMaxMappingEntries) return false;
  header->fill(0);
  for (std::size_t byte = 0; byte < sizeof kMagic; ++byte) (*header)[kMagicOffset + byte] = kMagic[byte];
  store(header, kVersionOffset, kVersionWord);
  store(header, kHeaderSizeOffset, static_cast<std::uint32_t>(kImageHeaderSize));
  // Runs on across the sections: after 2 inputs the first output takes slot 2, at offset 40.
  std::size_t slot = 0;
  for (std::size_t section = 0; section < lists.size(); ++section) {
    store(header, kCountsOffset + kWordSize * section, static_cast<std::uint32_t>(lists[section].size()));
    for (const std::uint32_t value : lists[section]) {
      store(header, kEntryTableOffset + kWordSize * slot, value);
      ++slot;
    }
  }
  return true;
}
