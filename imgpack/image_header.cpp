#include "image_header.h"

#include <cstdint>

namespace {

constexpr unsigned char kMagic[] = {'K', 'R', 'P', 'X'};
constexpr std::uint32_t kVersionWord = 256;  // its second byte is the VMM version byte, 1
constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kHeaderSizeOffset = 8;
constexpr std::size_t kCountsOffset = 12;

void store(ImageHeader* header, std::size_t offset, std::uint32_t value) {
  for (std::size_t byte = 0; byte < 4; ++byte) {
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
  if (mappingEntryCount(lists) > kMaxMappingEntries) return false;
  header->fill(0);
  for (std::size_t byte = 0; byte < sizeof kMagic; ++byte) (*header)[byte] = kMagic[byte];
  store(header, kVersionOffset, kVersionWord);
  store(header, kHeaderSizeOffset, static_cast<std::uint32_t>(kImageHeaderSize));
  std::size_t slot = 0;
  for (std::size_t section = 0; section < lists.size(); ++section) {
    store(header, kCountsOffset + 4 * section, static_cast<std::uint32_t>(lists[section].size()));
    for (const std::uint32_t value : lists[section]) {
      store(header, kEntryTableOffset + 4 * slot, value);
      ++slot;
    }
  }
  return true;
}
