#include "listing.h"

#include <cstdio>
#include <string_view>

#include "finding.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "text/escape.h"

namespace imginfo {

namespace {

using namespace image_format;

// A field's line: the raw bytes there are and, when all are there, the meaning meaningOf gives
// for them. The bytes of a file that is no packed image mean nothing: they stand alone.
template <typename Meaning>
std::string fieldLine(const ImageHead& head, std::string_view name, std::size_t offset,
                      std::size_t length, Meaning meaningOf) {
  // A short result is how the end of the file shows: of the word at offset 4, a file of 6 bytes
  // gives 2 bytes of 4, printed with the cut-short mark.
  const std::vector<unsigned char> bytes = bytesAt(head, offset, length);
  if (bytes.empty()) return message::field(name, message::kMissing, "");
  if (bytes.size() < length) return message::field(name, hexBytes(bytes), message::kCutShort);
  return message::field(name, hexBytes(bytes), holdsMagic(head) ? meaningOf(bytes) : "");
}

std::string wordLine(const ImageHead& head, std::string_view name, std::size_t offset) {
  return fieldLine(head, name, offset, kWordSize, [&](const std::vector<unsigned char>&) {
    // wordAt is dereferenced without a check because fieldLine calls this only when all the bytes
    // of the word were read.
    return message::wordMeaning(*wordAt(head, offset));
  });
}

// The magic shows as characters even in a file that is no image: they may tell what it is.
std::string magicLine(const ImageHead& head) {
  // Does not go through fieldLine, which would drop the characters of a file without the magic.
  const std::vector<unsigned char> bytes = bytesAt(head, kMagicOffset, sizeof kMagic);
  if (bytes.empty()) return message::field(message::kMagicField, message::kMissing, "");
  if (bytes.size() < sizeof kMagic) {
    return message::field(message::kMagicField, hexBytes(bytes), message::kCutShort);
  }
  return message::field(message::kMagicField, hexBytes(bytes),
                        message::magicMeaning(magicCharacters(bytes)));
}

}  // namespace

std::string listImage(const std::string& name, const ImageHead& head,
                      const std::vector<std::optional<EntryObject>>* objects) {
  std::string out = message::image(name);
  out += head.fileSize ? message::fileSize(*head.fileSize) : std::string(message::kFileSizeUnknown);
  out += magicLine(head);
  out += fieldLine(head, message::kVersionWordField, kVersionWordOffset, kWordSize,
                   [&](const std::vector<unsigned char>&) {
                     return message::versionMeaning(*wordAt(head, kVersionWordOffset),
                                                    head.bytes[kVmmVersionOffset]);
                   });
  out += wordLine(head, message::kHeaderSizeField, kHeaderSizeOffset);
  // The counts are consecutive words, so the order of kCountFields has to be that of the sections.
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    out += wordLine(head, message::kCountFields[section], kCountsOffset + kWordSize * section);
  }
  out += fieldLine(head, message::kReservedField, kReservedOffset, kReservedSize,
                   [](const std::vector<unsigned char>&) { return std::string(); });
  if (!holdsMagic(head)) return out;

  const std::vector<MappingEntry> entries = readEntries(head);
  for (std::size_t at = 0; at < entries.size(); ++at) {
    const MappingEntry& entry = entries[at];
    // An entry beyond the end of the list, or one whose object is empty, is printed without name
    // and type.
    const EntryObject* object =
        objects != nullptr && at < objects->size() && (*objects)[at] ? &*(*objects)[at] : nullptr;
    out += message::entry(
        entry.slot, entry.value, kSectionNames[entry.section],
        object != nullptr
            ? message::entryObject(text::escapeBytes(object->parameterName), object->dataType)
            : std::string());
  }

  // Where the counts are missing, so is the fill: the file ends before the entry table.
  if (countSum(head)) {
    // With two entries the fill starts at 32 + 4 * 2 = 40. The subtraction is unsigned and needs
    // at most 120 used slots, where 32 + 480 = 512 leaves a fill of zero bytes. The length printed
    // is what the file holds, so a cut file may show 0 bytes.
    const std::size_t fill = kEntryTableOffset + kWordSize * usedSlots(head);
    out += message::fill(bytesAt(head, fill, kImageHeaderSize - fill).size(), fill);
  }

  if (head.fileSize) {
    // Comparing first keeps the unsigned subtraction from wrapping: 612 gives 100 bytes, 512 gives
    // 0 and 511 counts as missing.
    out += *head.fileSize >= kImageHeaderSize
               ? message::programBinary(*head.fileSize - kImageHeaderSize)
               : std::string(message::kNoProgramBinary);
  } else {
    // Of a file of unknown size only the header was read: the binary begins where it ends.
    out += head.bytes.size() < kImageHeaderSize ? message::kNoProgramBinary
                                                : message::kProgramBinaryUnknown;
  }
  return out;
}

std::string findingLines(const od::Diagnostics& findings) {
  std::string lines;
  std::size_t problems = 0;
  // Two passes put the remarks above the problems while keeping the order within each group; the
  // first also counts the problems for the closing line.
  for (const od::Diagnostic& finding : findings) {
    if (isProblem(finding)) {
      ++problems;
    } else {
      lines += finding.severity == od::Severity::note ? message::note(finding.message)
                                                      : message::warning(finding.message);
    }
  }
  for (const od::Diagnostic& finding : findings) {
    if (isProblem(finding)) lines += message::problem(finding.message);
  }
  return lines + message::problems(problems);
}

}  // namespace imginfo
