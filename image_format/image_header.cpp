/*
 * Builds the image header from the mapping lists: the fixed fields, one count per section, and the
 * entries of all sections packed into one table. The counts are what tells a reader where each
 * section ends.
 */
#include "image_header.h"

#include <cstdint>

#include "word_codec.h"

namespace image_format {

std::size_t mappingEntryCount(const SectionLists& lists) {
  std::size_t count = 0;
  for (const auto& list : lists) count += list.size();
  return count;
}

bool fillImageHeader(const SectionLists& lists, ImageHeader* header) {
  // This bound on the total keeps slot below kMaxMappingEntries in the loop, which has no check of
  // its own.
  if (mappingEntryCount(lists) > kMaxMappingEntries) return false;
  unsigned char* bytes = header->data();
  header->fill(0);
  for (std::size_t byte = 0; byte < sizeof kMagic; ++byte)
    bytes[kMagicOffset + byte] = kMagic[byte];
  storeWord(bytes + kVersionWordOffset, kVersionWord);
  storeWord(bytes + kHeaderSizeOffset, static_cast<std::uint32_t>(kImageHeaderSize));
  // Runs on across sections: with 2, 0 and 1 entries, the value of section 2 lands in slot 2.
  std::size_t slot = 0;
  for (std::size_t section = 0; section < lists.size(); ++section) {
    storeWord(bytes + kCountsOffset + kWordSize * section,
              static_cast<std::uint32_t>(lists[section].size()));
    for (const std::uint32_t value : lists[section]) {
      storeWord(bytes + kEntryTableOffset + kWordSize * slot, value);
      ++slot;
    }
  }
  return true;
}

}  // namespace image_format
