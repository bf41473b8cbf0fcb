#include "image_check.h"

#include <algorithm>

#include "image_header.h"
#include "listing.h"
#include "messages.h"

namespace {

using namespace info_msg;

// Reports the region's non-zero bytes as one problem: their number and where the first is.
void checkZero(const ImageHead& head, std::size_t offset, std::size_t length, const char* what,
               std::vector<std::string>* problems) {
  const std::vector<unsigned char> bytes = bytesAt(head, offset, length);
  const auto first = std::find_if(bytes.begin(), bytes.end(), [](unsigned char b) { return b; });
  if (first == bytes.end()) return;
  const auto count = std::count_if(first, bytes.end(), [](unsigned char b) { return b != 0; });
  problems->push_back(what + std::to_string(count) + kOf + std::to_string(length) + kFirstAtOffset +
                      std::to_string(offset + static_cast<std::size_t>(first - bytes.begin())));
}

bool isWidth(unsigned width) { return width == 8 || width == 16 || width == 32 || width == 64; }

}  // namespace

std::vector<std::string> checkImage(const ImageHead& head) {
  std::vector<std::string> problems;
  // Whatever follows a wrong magic is no header: one problem says so, and no field is judged.
  if (!holdsMagic(head)) {
    const std::vector<unsigned char> magic = bytesAt(head, kMagicOffset, sizeof kMagic);
    problems.push_back(kNotAnImage + hexBytes(magic) + magicText(magic) + kNotTheMagic);
    return problems;
  }
  if (head.fileSize < kImageHeaderSize) {
    problems.push_back(kShortBefore + std::to_string(head.fileSize) + kShortAfter);
  }

  const std::optional<std::uint32_t> headerSize = wordAt(head, kHeaderSizeOffset);
  if (headerSize && *headerSize != kImageHeaderSize) {
    problems.push_back(kHeaderSizeBefore + std::to_string(*headerSize) + kHeaderSizeAfter);
  }

  const std::optional<std::uint64_t> sum = countSum(head);
  if (sum && *sum > kMaxMappingEntries) {
    problems.push_back(kTooManyBefore + std::to_string(*sum) + kTooManyAfter);
  }

  checkZero(head, kReservedOffset, kReservedSize, kNonZeroReserved, &problems);

  for (const MappingEntry& entry : readEntries(head)) {
    const unsigned width = entryWidth(entry.value);
    if (!isWidth(width)) {
      problems.push_back(kEntry + std::to_string(entry.slot) + kHasWidth + std::to_string(width) +
                         kWidthAfter);
    }
    if (entrySubindex(entry.value) == 255) {
      problems.push_back(kEntry + std::to_string(entry.slot) + kHasSubindex255);
    }
  }

  // Without counts there is no telling where the fill begins; a file that short has none anyway.
  if (sum) {
    const std::size_t fill = kEntryTableOffset + kWordSize * usedSlots(head);
    checkZero(head, fill, kImageHeaderSize - fill, kNonZeroFill, &problems);
  }
  return problems;
}
