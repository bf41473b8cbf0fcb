#include "listing.h"

#include <cstdio>

#include "image_header.h"
#include "messages.h"

namespace {

using namespace info_msg;

// The raw bytes of a field and, when all are there, decoded; the caller appends the meaning.
// Returns whether the field is complete.
bool fieldLine(const ImageHead& head, const char* name, std::size_t offset, std::size_t length,
               std::string* out) {
  const std::vector<unsigned char> bytes = bytesAt(head, offset, length);
  *out += name;
  if (bytes.empty()) {
    *out += kMissing;
  } else {
    *out += hexBytes(bytes);
    if (bytes.size() < length) *out += kCutShort;
  }
  return bytes.size() == length;
}

// Decoded only when the file is a packed image: the bytes of any other file mean nothing here.
void wordField(const ImageHead& head, const char* name, std::size_t offset, bool decode,
               std::string* out) {
  if (fieldLine(head, name, offset, kWordSize, out) && decode)
    *out += kDecodedAs + std::to_string(*wordAt(head, offset));
  *out += '\n';
}

}  // namespace

std::string hexBytes(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02X", byte);
    text += digits;
  }
  return text;
}

std::string magicText(const std::vector<unsigned char>& bytes) {
  std::string text = " \"";
  for (const unsigned char byte : bytes) {
    text +=
        byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' ? static_cast<char>(byte) : '.';
  }
  return text + "\"";
}

std::string hexWord(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
  return digits;
}

std::string listImage(const std::string& name, const ImageHead& head) {
  std::string out = kImage + name + '\n';
  out += kFileSize + std::to_string(head.fileSize) + kBytes + '\n';

  if (fieldLine(head, kMagicField, kMagicOffset, sizeof kMagic, &out)) {
    out += magicText(bytesAt(head, kMagicOffset, sizeof kMagic));
  }
  out += '\n';

  const bool packed = holdsMagic(head);
  if (fieldLine(head, kVersionWordField, kVersionOffset, kWordSize, &out) && packed) {
    out += kDecodedAs + std::to_string(*wordAt(head, kVersionOffset)) + kVmmVersion +
           std::to_string(head.bytes[kVmmVersionOffset]);
  }
  out += '\n';

  wordField(head, kHeaderSizeField, kHeaderSizeOffset, packed, &out);
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    wordField(head, kCountFields[section], kCountsOffset + kWordSize * section, packed, &out);
  }
  fieldLine(head, kReservedField, kReservedOffset, kReservedSize, &out);
  out += '\n';
  if (!packed) return out;

  for (const MappingEntry& entry : readEntries(head)) {
    out += kEntry + std::to_string(entry.slot) + ": " + hexWord(entry.value) + ' ' +
           kSectionNames[entry.section] + kIndex;
    char index[5];
    std::snprintf(index, sizeof index, "%04X", entryIndex(entry.value));
    out += index;
    out += kSubindex + std::to_string(entrySubindex(entry.value)) + kWidth +
           std::to_string(entryWidth(entry.value)) + '\n';
  }

  // Where the counts are missing, so is the fill: the file ends before the entry table.
  if (countSum(head)) {
    const std::size_t fill = kEntryTableOffset + kWordSize * usedSlots(head);
    out += kFill + std::to_string(bytesAt(head, fill, kImageHeaderSize - fill).size()) +
           kFromOffset + std::to_string(fill) + '\n';
  }

  if (head.fileSize >= kImageHeaderSize) {
    out += kProgramBinary + std::to_string(head.fileSize - kImageHeaderSize) + kBytes + '\n';
  } else {
    out += kNoProgramBinary;
    out += '\n';
  }
  return out;
}
