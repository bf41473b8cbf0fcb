#include "image_problem.h"

#include <algorithm>

#include "byte_text.h"
#include "image_layout.h"
#include "image_messages.h"

namespace image_format {

namespace {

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

std::vector<ImageProblem> findImageProblems(const ImageHead& head) {
  std::vector<ImageProblem> problems;
  const auto add = [&problems](ImageProblemKind kind, std::string sentence) {
    problems.push_back(ImageProblem{kind, std::move(sentence)});
  };
  // A device or a FIFO may never end: only its first 512 bytes were read.
  if (!head.fileSize) {
    add(ImageProblemKind::notRegularFile, std::string(message::kNotRegularFile));
  }
  // Whatever follows a wrong magic is no header: one problem says so, and no field is judged.
  if (!holdsMagic(head)) {
    const std::vector<unsigned char> magic = bytesAt(head, kMagicOffset, sizeof kMagic);
    add(ImageProblemKind::notAnImage, message::notAnImage(hexBytes(magic), magicCharacters(magic)));
    return problems;
  }
  if (head.fileSize && *head.fileSize < kImageHeaderSize) {
    add(ImageProblemKind::shortFile, message::shortFile(*head.fileSize));
  }

  const std::optional<std::uint32_t> headerSize = wordAt(head, kHeaderSizeOffset);
  if (headerSize && *headerSize != kImageHeaderSize) {
    add(ImageProblemKind::wrongHeaderSize, message::wrongHeaderSize(*headerSize));
  }

  const std::optional<std::uint64_t> sum = countSum(head);
  if (sum && *sum > kMaxMappingEntries) {
    add(ImageProblemKind::tooManyCounts, message::tooManyCounts(*sum));
  }

  const NonZero reserved = nonZeroBytes(head, kReservedOffset, kReservedSize);
  if (reserved.count > 0) {
    add(ImageProblemKind::reservedNotZero,
        message::nonZeroReserved(reserved.count, kReservedSize, reserved.firstOffset));
  }

  for (const MappingEntry& entry : readEntries(head)) {
    const unsigned width = entryWidth(entry.value);
    if (!isEntryWidth(width)) {
      add(ImageProblemKind::wrongWidth, message::wrongWidth(entry.slot, width));
    }
    if (entrySubindex(entry.value) == 255) {
      add(ImageProblemKind::subindex255, message::subindex255(entry.slot));
    }
  }

  // Without counts there is no telling where the fill begins; a file that short has none anyway.
  if (sum) {
    const std::size_t fill = kEntryTableOffset + kWordSize * usedSlots(head);
    const NonZero fillBytes = nonZeroBytes(head, fill, kImageHeaderSize - fill);
    if (fillBytes.count > 0) {
      add(ImageProblemKind::fillNotZero,
          message::nonZeroFill(fillBytes.count, kImageHeaderSize - fill, fillBytes.firstOffset));
    }
  }
  return problems;
}

}  // namespace image_format
