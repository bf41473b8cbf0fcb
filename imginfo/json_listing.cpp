/*
 * Builds the listing as one JSON document from the image head, the findings and, if given, the
 * matched objects. The ordered JSON type keeps keys as they are inserted, so the order of the
 * statements is the order of the output. Whether the magic holds is decided once and steers the
 * rest: without it raw bytes are still shown, but decoded values are null and the entry list is
 * empty. Text from outside is escaped before it goes in, because dump throws on a string that is
 * not valid UTF-8.
 */
#include "json_listing.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "finding.h"
#include "image_layout.h"
#include "listing.h"
#include "text/escape.h"
#include "text/hex_number.h"

namespace imginfo {

namespace {

using namespace image_format;

using Json = nlohmann::ordered_json;

// The raw bytes as the text listing shows them, without the leading blank: "4B 52 50 58".
std::string rawText(const std::vector<unsigned char>& bytes) {
  const std::string text = hexBytes(bytes);
  // The empty case needs its own branch: substr(1) on an empty string throws std::out_of_range.
  return text.empty() ? text : text.substr(1);
}

// A field: its bytes, whatever the file holds of them, and its value when all are there and the
// file is a packed image; null otherwise.
Json wordField(const ImageHead& head, std::size_t offset, bool packed) {
  Json field;
  field["raw"] = rawText(bytesAt(head, offset, kWordSize));
  const std::optional<std::uint32_t> value = wordAt(head, offset);
  field["value"] = value && packed ? Json(*value) : Json(nullptr);
  return field;
}

Json headerJson(const ImageHead& head, bool packed) {
  Json header;
  const std::vector<unsigned char> magicBytes = bytesAt(head, kMagicOffset, sizeof kMagic);
  Json magic;
  magic["raw"] = rawText(magicBytes);
  // The text is given only for a complete magic, right or wrong; a file that ends inside it gets
  // null.
  if (magicBytes.size() == sizeof kMagic) {
    magic["text"] = magicCharacters(magicBytes);
  } else {
    magic["text"] = nullptr;
  }
  header["magic"] = magic;

  Json version = wordField(head, kVersionWordOffset, packed);
  // The single byte is taken only when the whole word was decoded, so a file too short for it is
  // not indexed.
  version["vmmVersion"] =
      version["value"].is_null() ? Json(nullptr) : Json(head.bytes[kVmmVersionOffset]);
  header["versionWord"] = version;
  header["headerSize"] = wordField(head, kHeaderSizeOffset, packed);
  static const char* const kCountKeys[kSectionCount] = {"inputCount", "outputCount",
                                                        "inOutputCount"};
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    // The counts lie one word apart: 12, 16 and 20.
    header[kCountKeys[section]] = wordField(head, kCountsOffset + kWordSize * section, packed);
  }
  Json reserved;
  reserved["raw"] = rawText(bytesAt(head, kReservedOffset, kReservedSize));
  header["reserved"] = reserved;
  return header;
}

}  // namespace

std::string jsonListing(const std::string& imageName, const ImageHead& head,
                        const std::string* mappingName, const od::Diagnostics& findings,
                        const std::vector<std::optional<EntryObject>>* objects) {
  const bool packed = holdsMagic(head);
  Json document;
  document["schemaVersion"] = kJsonSchemaVersion;
  document["image"] = text::escapeInvalidUtf8(imageName);
  // Unknown (null) for a file that is not a regular file, of which only the header was read.
  document["fileSize"] = head.fileSize ? Json(*head.fileSize) : Json(nullptr);
  document["packedImage"] = packed;
  document["header"] = headerJson(head, packed);

  Json entries = Json::array();
  if (packed) {
    const std::vector<MappingEntry> list = readEntries(head);
    for (std::size_t at = 0; at < list.size(); ++at) {
      const MappingEntry& entry = list[at];
      // For the value 0x60400010 the index is 0x6040, the subindex 0 and the width 16; the last
      // two are written as numbers, not as hex text.
      Json item;
      item["slot"] = entry.slot;
      item["value"] = text::hexNumber(entry.value, 8);
      item["section"] = kSectionNames[entry.section];
      item["index"] = text::hexNumber(entryIndex(entry.value), 4);
      item["subindex"] = entrySubindex(entry.value);
      item["width"] = entryWidth(entry.value);
      if (objects != nullptr) {
        // Objects are matched to entries by position. An entry past the end of the list or with an
        // empty element gets null for both keys, so the keys are there whenever a description was
        // given.
        const bool known = at < objects->size() && (*objects)[at];
        item["parameterName"] =
            known ? Json(text::escapeBytes((*objects)[at]->parameterName)) : Json(nullptr);
        item["dataType"] = known ? Json((*objects)[at]->dataType) : Json(nullptr);
      }
      entries.push_back(item);
    }
  }
  document["entries"] = entries;

  // As in the text listing: no fill without the counts, no program binary in a short file.
  if (packed && countSum(head)) {
    const std::size_t offset = kEntryTableOffset + kWordSize * usedSlots(head);
    Json fill;
    fill["offset"] = offset;
    // Counts the bytes the head really holds, which in a short file are fewer than the distance to
    // the header's end.
    fill["size"] = bytesAt(head, offset, kImageHeaderSize - offset).size();
    document["fill"] = fill;
  } else {
    document["fill"] = nullptr;
  }
  // A file of exactly the header's size gives 0, and one 100 bytes longer gives 100; null means
  // that there is no telling.
  document["programBinarySize"] = packed && head.fileSize && *head.fileSize >= kImageHeaderSize
                                      ? Json(*head.fileSize - kImageHeaderSize)
                                      : Json(nullptr);

  document["mappingList"] =
      mappingName != nullptr ? Json(text::escapeInvalidUtf8(*mappingName)) : Json(nullptr);
  Json problemList = Json::array();
  for (const od::Diagnostic& finding : findings) {
    if (isProblem(finding)) problemList.push_back(text::escapeInvalidUtf8(finding.message));
  }
  document["problems"] = problemList;
  // An empty remarks array says that a description was given and nothing was remarked; without a
  // description the key is absent, and warnings and notes are not written.
  if (objects != nullptr) {
    Json remarkList = Json::array();
    for (const od::Diagnostic& finding : findings) {
      if (isProblem(finding)) continue;
      Json item;
      item["severity"] = finding.severity == od::Severity::note ? "note" : "warning";
      item["text"] = text::escapeInvalidUtf8(finding.message);
      remarkList.push_back(item);
    }
    document["remarks"] = remarkList;
  }
  return document.dump(2) + '\n';
}

}  // namespace imginfo
