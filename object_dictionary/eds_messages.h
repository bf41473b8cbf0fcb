/*
 * Holds the codes and the wording of findings about a device description. A finding pairs a code,
 * which also keys the counts of kept and left-out findings, with a text that is either a constant
 * or built from the section, key or value at hand. The builders take a section name raw and pass
 * it through section(), which escapes it, so a caller must not escape it first. The reading code
 * asks whether a finding would be kept before it builds the text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "description_file.h"
#include "text/escape.h"

namespace od {

// The stable code of each kind of fault in a device description.
namespace code {

inline constexpr const char* kEdsSyntax = "eds-syntax";
inline constexpr const char* kEdsMissingKey = "eds-missing-key";
inline constexpr const char* kEdsBadValue = "eds-bad-value";
inline constexpr const char* kEdsDuplicateSection = "eds-duplicate-section";
inline constexpr const char* kEdsEmptyValue = "eds-empty-value";
inline constexpr const char* kEdsContinuationLine = "eds-continuation-line";
inline constexpr const char* kEdsHashComment = "eds-hash-comment";
inline constexpr const char* kEdsNoObjects = "eds-no-objects";

// A mapped object against the dictionary (mapping_fit), for mapcheck and imginfo alike.
inline constexpr const char* kOdUnknownObject = "od-unknown-object";
inline constexpr const char* kOdUnknownSubindex = "od-unknown-subindex";
inline constexpr const char* kOdWidthMismatch = "od-width-mismatch";
inline constexpr const char* kOdUnmappableType = "od-unmappable-type";
inline constexpr const char* kOdKindMismatch = "od-kind-mismatch";
inline constexpr const char* kOdAccessMismatch = "od-access-mismatch";
inline constexpr const char* kOdNotPdoMappable = "od-not-pdo-mappable";

}  // namespace code

// Every text the reader reports about a description.
namespace msg {

inline std::string section(const std::string& name) { return "[" + text::escapeBytes(name) + "]"; }

// The byte arrives already escaped here, unlike the names and values the other builders take.
inline std::string edsControlByte(const std::string& escaped) {
  return "the control byte " + escaped + " has no place in a device description";
}
inline constexpr const char* kEdsBadSectionHeader =
    "a section header reads [NAME] and nothing follows it but a ; comment";
inline constexpr const char* kEdsNotAKeyLine =
    "the line is neither a [section] header, a KEY=VALUE line nor a ; comment";
inline constexpr const char* kEdsKeyOutsideSection = "a KEY=VALUE line stands before any [section]";
// The limit is inclusive: with a limit of 65535, a DataType of 70000 ends in "is not a number from
// 0 to 65535".
inline std::string edsBadNumber(const std::string& sectionName, const char* key,
                                const std::string& value, unsigned limit) {
  return section(sectionName) + ": " + key + " " + text::quoteWord(value) +
         " is not a number from 0 to " + std::to_string(limit);
}
inline std::string edsUnknownObjectType(const std::string& sectionName, const std::string& value) {
  // The listed types must stay the same as those isKnownObjectType() accepts.
  return section(sectionName) + ": ObjectType " + text::quoteWord(value) +
         " is unknown; the known ones are 0x2, 0x5, 0x6, 0x7, 0x8 and 0x9";
}
inline std::string edsUnknownAccessType(const std::string& sectionName, const std::string& value) {
  // The listed words must stay the same as the table in accessOf().
  return section(sectionName) + ": AccessType " + text::quoteWord(value) +
         " is unknown; the known ones are ro, wo, rw, rwr, rww and const";
}
inline std::string edsMissingKey(const std::string& sectionName, const char* key) {
  return section(sectionName) + " has no " + key;
}
// A value too long to be kept: its first bytes and its length.
inline std::string cutValue(std::string_view first, std::uint64_t length) {
  // The result becomes a key's value, not a message, so the bytes stay unescaped like those of an
  // uncut value. 3072 bytes of "n" become the first 256 of them and "... (3072 bytes)".
  return std::string(first) + "... (" + std::to_string(length) + " bytes)";
}
inline std::string edsEmptyValue(const std::string& sectionName, const std::string& key) {
  return section(sectionName) + ": " + text::escapeBytes(key) +
         " has an empty value; it counts as missing";
}
inline std::string edsContinuationLine(const std::string& sectionName, const std::string& key,
                                       std::int64_t keyLine) {
  // The finding itself stands at the continuing line, so the text has to name the key's own line.
  return section(sectionName) + ": the line continues the value of " + text::escapeBytes(key) +
         " on line " + std::to_string(keyLine) + "; the value ends where that line does";
}
inline constexpr const char* kEdsHashComment =
    "a line that begins with # is taken for a comment; the format's comments begin with ;";
inline constexpr const char* kEdsNoObjects =
    "the file holds no object section such as [6040]; it is no device description";
inline std::string edsReadAs(const std::string& message, std::uint32_t reading) {
  // Extends a finished message when a bad value is still used in a changed form: a CompactSubObj
  // of 255 ends in "; read as 254".
  return message + "; read as " + std::to_string(reading);
}
inline std::string edsSectionOutOfRange(const std::string& sectionName) {
  return section(sectionName) + ": the index is past 0xFFFF or the subindex past 0xFF";
}
inline std::string edsDuplicateSection(const std::string& sectionName) {
  return section(sectionName) + " appears a second time; this later one counts";
}
// Why a description past kDescriptionSizeLimit is refused, after the words that name the file.
inline std::string tooLargeReason() {
  // The shift by 20 divides bytes by 1048576 and drops the remainder, so the text is exact only
  // for a limit of whole MiB.
  return "is larger than " + std::to_string(kDescriptionSizeLimit >> 20) +
         " MiB and is not read; a device description is far smaller";
}
inline std::string edsEarlierSection(const std::string& sectionName) {
  return "the earlier " + section(sectionName) + " is here";
}

}  // namespace msg

}  // namespace od
