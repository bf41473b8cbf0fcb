#include "image_check.h"

#include <algorithm>

#include "finding.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "listing.h"

namespace imginfo {

namespace {

using namespace image_format;

// The region's non-zero bytes: none, or their number and where the first is.
struct NonZero {
  std::size_t count = 0;
  std::size_t firstOffset = 0;
};

NonZero nonZeroBytes(const ImageHead& head, std::size_t offset, std::size_t length) {
  const std::vector<unsigned char> bytes = bytesAt(head, offset, length);
  const auto first = std::find_if(bytes.begin(), bytes.end(), [](unsigned char b) { return b; });
  NonZero found;
  if (first == bytes.end()) return found;
  found.count = static_cast<std::size_t>(
      std::count_if(first, bytes.end(), [](unsigned char b) { return b != 0; }));
  found.firstOffset = offset + static_cast<std::size_t>(first - bytes.begin());
  return found;
}

}  // namespace

void checkImage(const ImageHead& head, od::Diagnostics* findings) {
  // A device or a FIFO may never end: only its first 512 bytes were read.
  if (!head.fileSize) {
    findings->push_back(problem(code::kNotRegularFile, std::string(message::kNotRegularFile)));
  }
  // Whatever follows a wrong magic is no header: one problem says so, and no field is judged.
  if (!holdsMagic(head)) {
    const std::vector<unsigned char> magic = bytesAt(head, kMagicOffset, sizeof kMagic);
    findings->push_back(
        problem(code::kNotAnImage, message::notAnImage(hexBytes(magic), magicCharacters(magic))));
    return;
  }
  if (head.fileSize && *head.fileSize < kImageHeaderSize) {
    findings->push_back(problem(code::kShortFile, message::shortFile(*head.fileSize)));
  }

  const std::optional<std::uint32_t> headerSize = wordAt(head, kHeaderSizeOffset);
  if (headerSize && *headerSize != kImageHeaderSize) {
    findings->push_back(problem(code::kWrongHeaderSize, message::wrongHeaderSize(*headerSize)));
  }

  const std::optional<std::uint64_t> sum = countSum(head);
  if (sum && *sum > kMaxMappingEntries) {
    findings->push_back(problem(code::kTooManyCounts, message::tooManyCounts(*sum)));
  }

  const NonZero reserved = nonZeroBytes(head, kReservedOffset, kReservedSize);
  if (reserved.count > 0) {
    findings->push_back(
        problem(code::kReservedNotZero,
                message::nonZeroReserved(reserved.count, kReservedSize, reserved.firstOffset)));
  }

  for (const MappingEntry& entry : readEntries(head)) {
    const unsigned width = entryWidth(entry.value);
    if (!isEntryWidth(width)) {
      findings->push_back(problem(code::kWrongWidth, message::wrongWidth(entry.slot, width)));
    }
    if (entrySubindex(entry.value) == 255) {
      findings->push_back(problem(code::kSubindex255, message::subindex255(entry.slot)));
    }
  }

  // Without counts there is no telling where the fill begins; a file that short has none anyway.
  if (sum) {
    const std::size_t fill = kEntryTableOffset + kWordSize * usedSlots(head);
    const NonZero fillBytes = nonZeroBytes(head, fill, kImageHeaderSize - fill);
    if (fillBytes.count > 0) {
      findings->push_back(problem(
          code::kFillNotZero,
          message::nonZeroFill(fillBytes.count, kImageHeaderSize - fill, fillBytes.firstOffset)));
    }
  }
}

}  // namespace imginfo
