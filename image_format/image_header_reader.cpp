/*
 * Reads the start of an image file and picks fields out of it. readImageHead comes first and keeps
 * at most kImageHeaderSize bytes, plus the file size where there is one; the other functions work
 * on that copy and never touch the file. Fields are fetched through bytesAt, which cuts a request
 * off at the bytes held, so a short file gives missing words.
 */
#include "image_header_reader.h"

#include <algorithm>
#include <cstdio>

#include "image_layout.h"
#include "open_file.h"
#include "word_codec.h"

namespace image_format {

bool readImageHead(const std::string& name, ImageHead* head, host::IoResult* error) {
  host::File opened;
  if (!host::openFile(name, host::FileMode::readBinary, &opened)) {
    *error = host::IoResult::openFailed;
    return false;
  }
  std::FILE* file = opened.get();
  head->bytes.assign(kImageHeaderSize, 0);
  // Shrinks to what was read, so that a short file shows by its size and not as zeros.
  head->bytes.resize(std::fread(head->bytes.data(), 1, head->bytes.size(), file));
  if (std::ferror(file) != 0) {
    *error = host::IoResult::readFailed;
    return false;
  }
  head->fileSize = host::regularFileSize(file);
  return true;
}

std::vector<unsigned char> bytesAt(const ImageHead& head, std::size_t offset, std::size_t length) {
  if (offset >= head.bytes.size()) return {};
  const std::size_t end = std::min(head.bytes.size(), offset + length);
  return {head.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          head.bytes.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::optional<std::uint32_t> wordAt(const ImageHead& head, std::size_t offset) {
  const std::vector<unsigned char> bytes = bytesAt(head, offset, kWordSize);
  // A word cut off by the end of the file counts as missing, not as a smaller value.
  if (bytes.size() < kWordSize) return std::nullopt;
  return loadWord(bytes.data());
}

bool holdsMagic(const ImageHead& head) {
  const std::vector<unsigned char> magic = bytesAt(head, kMagicOffset, sizeof kMagic);
  return std::equal(magic.begin(), magic.end(), kMagic);
}

std::optional<std::uint64_t> countSum(const ImageHead& head) {
  // 64 bits wide, so that adding 32-bit counts does not wrap.
  std::uint64_t sum = 0;
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    const std::optional<std::uint32_t> count = wordAt(head, kCountsOffset + kWordSize * section);
    if (!count) return std::nullopt;
    sum += *count;
  }
  return sum;
}

std::size_t usedSlots(const ImageHead& head) {
  const std::optional<std::uint64_t> sum = countSum(head);
  if (!sum) return 0;
  // The counts come from the file and may claim more entries than the table has slots.
  return static_cast<std::size_t>(std::min<std::uint64_t>(*sum, kMaxMappingEntries));
}

std::vector<MappingEntry> readEntries(const ImageHead& head) {
  std::vector<MappingEntry> entries;
  const std::size_t slots = usedSlots(head);
  std::size_t section = 0;
  // Nonzero slots mean countSum found every count, so dereferencing wordAt for a count holds here
  // and in the loop.
  std::uint64_t sectionEnd = slots == 0 ? 0 : *wordAt(head, kCountsOffset);
  // With counts 2, 0 and 1, slots 0 and 1 fall in section 0; slot 2 reaches sectionEnd 2, passes
  // section 1, whose end is also 2, and lands in section 2, which ends at 3.
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const std::optional<std::uint32_t> value = wordAt(head, kEntryTableOffset + kWordSize * slot);
    // The file ends inside the table; the entries found so far are still returned.
    if (!value) break;
    // Sections without entries are passed over; slots < sum of the counts, so this ends.
    while (slot >= sectionEnd) {
      ++section;
      sectionEnd += *wordAt(head, kCountsOffset + kWordSize * section);
    }
    entries.push_back({slot, section, *value});
  }
  return entries;
}

}  // namespace image_format
