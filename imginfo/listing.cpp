#include "listing.h"

#include <cstdio>
#include <string_view>

#include "image_layout.h"
#include "messages.h"

namespace imginfo {

namespace {

using namespace image_format;

std::string hexBytes(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02X", byte);
    text += digits;
  }
  return text;
}

// The magic as characters; bytes that are no printable character, and quotes, show as ".".
std::string magicCharacters(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    text +=
        byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' ? static_cast<char>(byte) : '.';
  }
  return text;
}

// A field's line: the raw bytes there are and, when all are there, the meaning meaningOf gives
// for them.
template <typename Meaning>
std::string fieldLine(const ImageHead& head, std::string_view name, std::size_t offset,
                      std::size_t length, Meaning meaningOf) {
  const std::vector<unsigned char> bytes = bytesAt(head, offset, length);
  if (bytes.empty()) return message::field(name, message::kMissing, "");
  if (bytes.size() < length) return message::field(name, hexBytes(bytes), message::kCutShort);
  return message::field(name, hexBytes(bytes), meaningOf(bytes));
}

std::string wordLine(const ImageHead& head, std::string_view name, std::size_t offset) {
  return fieldLine(head, name, offset, kWordSize, [&](const std::vector<unsigned char>&) {
    return message::wordMeaning(*wordAt(head, offset));
  });
}

}  // namespace

std::string listImage(const std::string& name, const ImageHead& head) {
  std::string out = message::image(name);
  out += message::fileSize(head.fileSize);
  out += fieldLine(head, message::kMagicField, kMagicOffset, sizeof kMagic,
                   [](const std::vector<unsigned char>& bytes) {
                     return message::magicMeaning(magicCharacters(bytes));
                   });
  out += fieldLine(head, message::kVersionWordField, kVersionWordOffset, kWordSize,
                   [&](const std::vector<unsigned char>&) {
                     return message::versionMeaning(*wordAt(head, kVersionWordOffset),
                                                    head.bytes[kVmmVersionOffset]);
                   });
  out += wordLine(head, message::kHeaderSizeField, kHeaderSizeOffset);
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    out += wordLine(head, message::kCountFields[section], kCountsOffset + kWordSize * section);
  }
  out += fieldLine(head, message::kReservedField, kReservedOffset, kReservedSize,
                   [](const std::vector<unsigned char>&) { return std::string(); });

  for (const MappingEntry& entry : readEntries(head)) {
    out += message::entry(entry.slot, entry.value, kSectionNames[entry.section]);
  }

  // Where the counts are missing, so is the fill: the file ends before the entry table.
  if (countSum(head)) {
    const std::size_t fill = kEntryTableOffset + kWordSize * usedSlots(head);
    out += message::fill(bytesAt(head, fill, kImageHeaderSize - fill).size(), fill);
  }

  if (head.fileSize >= kImageHeaderSize) {
    out += message::programBinary(head.fileSize - kImageHeaderSize);
  } else {
    out += message::kNoProgramBinary;
  }
  return out;
}

}  // namespace imginfo
