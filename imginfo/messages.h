#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/version.h"

// The stable code of each kind of finding imginfo reports. Against the description, the codes of
// the dictionary's mapping fit that mapcheck gives too, and each of the description's own
// findings keeps its code.
namespace imginfo::code {

// The image.
inline constexpr const char* kNotRegularFile = "not-regular-file";
inline constexpr const char* kNotAnImage = "not-a-packed-image";
inline constexpr const char* kShortFile = "short-file";
inline constexpr const char* kWrongHeaderSize = "wrong-header-size";
inline constexpr const char* kTooManyCounts = "too-many-counts";
inline constexpr const char* kReservedNotZero = "reserved-not-zero";
inline constexpr const char* kWrongWidth = "wrong-width";
inline constexpr const char* kSubindex255 = "subindex-255";
inline constexpr const char* kFillNotZero = "fill-not-zero";
// The image against the mapping list.
inline constexpr const char* kMappingEmpty = "mapping-empty";
inline constexpr const char* kMappingParseError = "mapping-parse-error";
inline constexpr const char* kMappingTooMany = "mapping-too-many-entries";
inline constexpr const char* kNoCountsToCompare = "no-counts-to-compare";
inline constexpr const char* kEntryDiffers = "entry-differs";
inline constexpr const char* kCountDiffers = "count-differs";
// The entries against the device description, besides the codes of od::code.
inline constexpr const char* kEntryObjectFault = "entry-object-fault";
inline constexpr const char* kFindingsLeftOut = "findings-left-out";

}  // namespace imginfo::code

// Every text imginfo prints, each a whole line with its line end, so that the output greps line
// by line. Names and text from the image or the mapping list are passed in printable already.
namespace imginfo::message {

inline constexpr std::string_view kUsage =
    "imginfo: lists and checks a packed image\n"
    "usage: imginfo [--format text|json] [--eds FILE] image-filename [mapping-filename]\n";

// --help: the usage text, then this.
inline constexpr std::string_view kHelp =
    "\n"
    "Lists every header field with its raw bytes and what they mean, every entry,\n"
    "the fill and the program binary, one line each; then one \"problem:\" line\n"
    "per problem and \"problems: N\". With mapping-filename, also compares the\n"
    "entries with that mapping list. With --eds FILE, also checks each entry\n"
    "against that device description (EDS or DCF).\n"
    "\n"
    "  --help      print this help and end\n"
    "  --version   print the version and end\n"
    "\n"
    "Exit codes: 0 no problem; 1 problems, files that cannot be opened or read,\n"
    "usage errors.\n"
    "An image named like an option is given as ./--help.\n";
inline constexpr std::string_view kVersion = "imginfo " VMM_TOOLS_VERSION "\n";

std::string openFailed(std::string_view name);
std::string readFailed(std::string_view name);

// The listing: a header field is its name, its raw bytes in file order (" 4B 52" ...), then what
// they mean (" = 512"), or " (cut short)" or " missing" where the file ends.
std::string image(std::string_view name);
std::string fileSize(std::uint64_t size);
inline constexpr std::string_view kFileSizeUnknown = "file size: unknown\n";
std::string field(std::string_view name, std::string_view rawBytes, std::string_view meaning);
std::string wordMeaning(std::uint32_t value);
std::string versionMeaning(std::uint32_t value, unsigned vmmVersion);
std::string magicMeaning(std::string_view characters);
inline constexpr std::string_view kCutShort = " (cut short)";
inline constexpr std::string_view kMissing = " missing";
std::string entry(std::size_t slot, std::uint32_t value, std::string_view sectionName,
                  std::string_view object = "");
std::string fill(std::size_t length, std::size_t offset);
std::string programBinary(std::uint64_t size);
inline constexpr std::string_view kNoProgramBinary = "program binary: missing\n";
inline constexpr std::string_view kProgramBinaryUnknown = "program binary: unknown\n";
std::string mappingList(std::string_view name);

// The field names.
inline constexpr std::string_view kMagicField = "magic:";
inline constexpr std::string_view kVersionWordField = "version word:";
inline constexpr std::string_view kHeaderSizeField = "header size:";
inline constexpr std::string_view kCountFields[] = {
    "input count:", "output count:", "in-/output count:"};
inline constexpr std::string_view kReservedField = "reserved:";

// A problem's line, and the closing count.
std::string problem(std::string_view text);
std::string problems(std::size_t count);

// The problems of the image are the image format's (image_messages.h).

// Problems found against the mapping list.
inline constexpr std::string_view kMappingEmpty = "mapping list is empty";
std::string mappingParseError(std::string_view token);
std::string mappingTooMany(std::size_t count);
inline constexpr std::string_view kNoCountsToCompare =
    "image holds no counts to compare with the mapping list";
std::string entryDiffers(std::size_t slot, std::uint32_t imageValue, std::uint32_t listValue);
std::string countDiffers(std::string_view sectionName, std::uint32_t imageCount,
                         std::size_t listCount);

// The device description (imginfo --eds): why it was not read, what an entry line gains, and the
// problems of an entry that does not fit its object.
std::string descriptionTooLarge(std::string_view name);
std::string descriptionBroken(std::string_view name, std::int64_t line, std::string_view text);
std::string entryObject(std::string_view parameterName, std::string_view dataType);
inline constexpr std::string_view kNoDataType = "missing";
std::string objectMissing(std::size_t slot, unsigned index);
std::string subindexMissing(std::size_t slot, unsigned index, unsigned subindex);
std::string widthDiffers(std::size_t slot, unsigned width, unsigned index, unsigned subindex,
                         std::string_view dataType, int dataWidth);
std::string typeUnmappable(std::size_t slot, unsigned width, unsigned index, unsigned subindex,
                           std::string_view dataType);
std::string accessDiffers(std::size_t slot, std::string_view sectionName, bool reads, bool writes,
                          unsigned index, unsigned subindex, std::string_view access);
std::string entryFault(std::size_t slot, unsigned index, unsigned subindex, std::int64_t line,
                       std::string_view text);
// The description file that holds no object.
std::string descriptionNoObjects(std::string_view name);

// Lines under the listing that count as no problem, without their "warning: " or "note: ".
std::string notPdoMappable(std::size_t slot, unsigned index, unsigned subindex, bool keyMissing);
std::string descriptionFinding(std::int64_t line, std::string_view text);
std::string descriptionFindingsLeftOut(std::size_t count, std::string_view code);
std::string warning(std::string_view text);
std::string note(std::string_view text);

// An allocation failed: the run ends at once, without a verdict.
inline constexpr std::string_view kOutOfMemory = "out of memory\n";

// Eight hexadecimal digits, upper case, as imgpack prints a value.
std::string hexWord(std::uint32_t value);

}  // namespace imginfo::message
