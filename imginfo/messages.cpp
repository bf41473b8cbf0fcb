/*
 * Builds the texts imginfo prints, as strings only; printing is left to the callers. Texts that
 * end with a line break are complete output lines. Those without one are either pieces put into a
 * line, such as the meaning of a field, or sentences stored in a finding, which problem, warning
 * or note later wrap with a prefix and the line break. Names and quoted texts go in as given, so
 * escaping them is the caller's part.
 */
#include "imginfo/messages.h"

#include <cstdio>

#include "description_file.h"
#include "eds_messages.h"
#include "image_layout.h"

namespace imginfo::message {

namespace {

// The parameter is unsigned: a negative argument would wrap to a huge number, so signed values
// need care at the call.
std::string number(std::uint64_t value) { return std::to_string(value); }

// Pads to four digits, so 0x18 becomes 0018. The buffer has room for seven digits and the
// terminating zero; snprintf would cut a longer number.
std::string hexIndex(unsigned index) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", index);
  return digits;
}

}  // namespace

std::string openFailed(std::string_view name) {
  return "failed to open file " + std::string(name) + "\n";
}

std::string readFailed(std::string_view name) {
  return "failed to read file " + std::string(name) + "\n";
}

std::string image(std::string_view name) { return "image: " + std::string(name) + "\n"; }

std::string fileSize(std::uint64_t size) { return "file size: " + number(size) + " bytes\n"; }

// Puts nothing between the three parts: a meaning brings its own leading " = " or space, and an
// empty one ends the line right after the bytes.
std::string field(std::string_view name, std::string_view rawBytes, std::string_view meaning) {
  return std::string(name) + std::string(rawBytes) + std::string(meaning) + "\n";
}

std::string wordMeaning(std::uint32_t value) { return " = " + number(value); }

std::string versionMeaning(std::uint32_t value, unsigned vmmVersion) {
  return " = " + number(value) + ", VMM version " + number(vmmVersion);
}

std::string magicMeaning(std::string_view characters) {
  return " \"" + std::string(characters) + "\"";
}

// The value is shown whole and then taken apart: 60400010 gives index 0x6040, subindex 0 and width
// 16, the low byte 0x10 in decimal. The object is either empty or the text of entryObject, which
// starts with its own space.
std::string entry(std::size_t slot, std::uint32_t value, std::string_view sectionName,
                  std::string_view object) {
  return "entry " + number(slot) + ": " + hexWord(value) + " " + std::string(sectionName) +
         " index 0x" + hexIndex(image_format::entryIndex(value)) + " subindex " +
         number(image_format::entrySubindex(value)) + " width " +
         number(image_format::entryWidth(value)) + std::string(object) + "\n";
}

std::string fill(std::size_t length, std::size_t offset) {
  return "fill: " + number(length) + " bytes from offset " + number(offset) + "\n";
}

std::string programBinary(std::uint64_t size) {
  return "program binary: " + number(size) + " bytes\n";
}

std::string mappingList(std::string_view name) {
  return "mapping list: " + std::string(name) + "\n";
}

std::string problem(std::string_view text) { return "problem: " + std::string(text) + "\n"; }

// Printed for a count of 0 as well, so a run without problems still ends with this line.
std::string problems(std::size_t count) { return "problems: " + number(count) + "\n"; }

std::string mappingParseError(std::string_view token) {
  return "mapping list parse error at: " + std::string(token);
}

// The limit of 120 is part of the literal text and has to be changed here too if the size of the
// entry table changes.
std::string mappingTooMany(std::size_t count) {
  return "mapping list holds " + number(count) + " entries, more than the 120 the header holds";
}

std::string entryDiffers(std::size_t slot, std::uint32_t imageValue, std::uint32_t listValue) {
  return "entry " + number(slot) + " is " + hexWord(imageValue) + " in the image, " +
         hexWord(listValue) + " in the mapping list";
}

std::string countDiffers(std::string_view sectionName, std::uint32_t imageCount,
                         std::size_t listCount) {
  return std::string(sectionName) + ": count " + number(imageCount) + " in the image, " +
         number(listCount) + " in the mapping list";
}

std::string descriptionTooLarge(std::string_view name) {
  return "device description " + std::string(name) + " " + od::msg::tooLargeReason() + "\n";
}

// Here the sentence is a complete line for a run that ends before the listing; descriptionFinding
// words the same kind of fault as a finding under the listing.
std::string descriptionBroken(std::string_view name, std::int64_t line, std::string_view text) {
  return "device description " + std::string(name) + " is broken: line " +
         number(static_cast<std::uint64_t>(line)) + ": " + std::string(text) + "\n";
}

std::string entryObject(std::string_view parameterName, std::string_view dataType) {
  return " name \"" + std::string(parameterName) + "\" type " + std::string(dataType);
}

std::string objectMissing(std::size_t slot, unsigned index) {
  return "entry " + number(slot) + ": object 0x" + hexIndex(index) +
         " is not in the device description";
}

std::string subindexMissing(std::size_t slot, unsigned index, unsigned subindex) {
  return "entry " + number(slot) + ": object 0x" + hexIndex(index) + " has no subindex " +
         number(subindex) + " in the device description";
}

// The data width is an int and goes straight to std::to_string, not through number, which would
// convert it to unsigned.
std::string widthDiffers(std::size_t slot, unsigned width, unsigned index, unsigned subindex,
                         std::string_view dataType, int dataWidth) {
  return "entry " + number(slot) + " has width " + number(width) + ", but object 0x" +
         hexIndex(index) + " subindex " + number(subindex) + " is " + std::string(dataType) + ", " +
         std::to_string(dataWidth) + " bits";
}

// Used in place of widthDiffers where there is no fitting width to name: the type itself rules out
// a mapping.
std::string typeUnmappable(std::size_t slot, unsigned width, unsigned index, unsigned subindex,
                           std::string_view dataType) {
  return "entry " + number(slot) + " has width " + number(width) + ", but object 0x" +
         hexIndex(index) + " subindex " + number(subindex) + " is " + std::string(dataType) +
         ", which no width can map";
}

// When reads is false the text says "write" without looking at writes, so at least one of the two
// must be true. Both true gives "read and write".
std::string accessDiffers(std::size_t slot, std::string_view sectionName, bool reads, bool writes,
                          unsigned index, unsigned subindex, std::string_view access) {
  const char* needs = reads ? (writes ? "read and write" : "read") : "write";
  return "entry " + number(slot) + " is in " + std::string(sectionName) + " and needs " + needs +
         " access, but object 0x" + hexIndex(index) + " subindex " + number(subindex) +
         " has AccessType " + std::string(access);
}

std::string entryFault(std::size_t slot, unsigned index, unsigned subindex, std::int64_t line,
                       std::string_view text) {
  return "entry " + number(slot) + ": object 0x" + hexIndex(index) + " subindex " +
         number(subindex) + " has a fault in the device description: line " +
         number(static_cast<std::uint64_t>(line)) + ": " + std::string(text);
}

std::string descriptionNoObjects(std::string_view name) {
  return "device description " + std::string(name) +
         " is broken: it holds no object section such as [6040]\n";
}

// keyMissing only selects the reason in brackets, so that a key left out can be told from one
// explicitly set to 0.
std::string notPdoMappable(std::size_t slot, unsigned index, unsigned subindex, bool keyMissing) {
  return "entry " + number(slot) + ": object 0x" + hexIndex(index) + " subindex " +
         number(subindex) + " cannot be mapped into a PDO (" +
         (keyMissing ? "no PDOMapping key" : "PDOMapping=0") + ")";
}

std::string descriptionFinding(std::int64_t line, std::string_view text) {
  return "device description line " + number(static_cast<std::uint64_t>(line)) + ": " +
         std::string(text);
}

// The count is of the findings left out, not of all with that code.
std::string descriptionFindingsLeftOut(std::size_t count, std::string_view code) {
  return number(count) + " more [" + std::string(code) + "] findings of the device description " +
         "not shown";
}

std::string warning(std::string_view text) { return "warning: " + std::string(text) + "\n"; }

std::string note(std::string_view text) { return "note: " + std::string(text) + "\n"; }

// Eight digits with leading zeros, so 0x1A becomes 0000001A. A 32-bit value never needs more, and
// the ninth char holds the terminating zero. The cast matches the unsigned int that %X expects.
std::string hexWord(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
  return digits;
}

}  // namespace imginfo::message
