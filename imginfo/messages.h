#pragma once

// Every text imginfo prints, in one place so that they can be checked against each other. Every
// line ends with a line break, so that the output greps line by line. Texts that take a value are
// split around it. The namespace keeps them apart from imgpack's texts: imginfo links imgpack.
namespace info_msg {

inline constexpr const char* kUsage =
    "imginfo: lists and checks a packed image\n"
    "usage: imginfo image-filename [mapping-filename]\n";

// --help: the usage text, then this.
inline constexpr const char* kHelp =
    "\n"
    "Lists every header field with its raw bytes and what they mean, every entry,\n"
    "the fill and the program binary, one line each; then one \"problem:\" line\n"
    "per problem and \"problems: N\". With mapping-filename, also compares the\n"
    "entries with that mapping list.\n"
    "\n"
    "  --help      print this help and end\n"
    "  --version   print the version and end\n"
    "\n"
    "Exit codes: 0 no problem; 1 problems, files that cannot be opened or read,\n"
    "usage errors.\n"
    "An image named like an option is given as ./--help.\n";
inline constexpr const char* kVersion = "imginfo 0.97\n";

inline constexpr const char* kOpenFailed = "failed to open file ";
inline constexpr const char* kReadFailed = "failed to read file ";

// The listing, one line per field: its name, its raw bytes in file order, then what they mean.
inline constexpr const char* kImage = "image: ";
inline constexpr const char* kFileSize = "file size: ";
inline constexpr const char* kBytes = " bytes";
inline constexpr const char* kMagicField = "magic:";
inline constexpr const char* kVersionWordField = "version word:";
inline constexpr const char* kVmmVersion = ", VMM version ";
inline constexpr const char* kHeaderSizeField = "header size:";
inline constexpr const char* kCountFields[] = {
    "input count:", "output count:", "in-/output count:"};
inline constexpr const char* kReservedField = "reserved:";
inline constexpr const char* kDecodedAs = " = ";
inline constexpr const char* kCutShort = " (cut short)";
inline constexpr const char* kMissing = " missing";
inline constexpr const char* kEntry = "entry ";
inline constexpr const char* kIndex = " index 0x";
inline constexpr const char* kSubindex = " subindex ";
inline constexpr const char* kWidth = " width ";
inline constexpr const char* kFill = "fill: ";
inline constexpr const char* kFromOffset = " bytes from offset ";
inline constexpr const char* kProgramBinary = "program binary: ";
inline constexpr const char* kNoProgramBinary = "program binary: missing";
inline constexpr const char* kMappingList = "mapping list: ";
inline constexpr const char* kSectionNames[] = {"Inputs", "Outputs", "In-/Outputs"};

// Problems of the image, each on a line of its own, and the closing count.
inline constexpr const char* kProblem = "problem: ";
inline constexpr const char* kProblems = "problems: ";
inline constexpr const char* kShortBefore = "file is ";
inline constexpr const char* kShortAfter = " bytes long, shorter than the 512-byte header";
inline constexpr const char* kWrongMagic = "magic is not 4B 52 50 58 \"KRPX\"";
inline constexpr const char* kHeaderSizeBefore = "header size is ";
inline constexpr const char* kHeaderSizeAfter = ", not 512";
inline constexpr const char* kTooManyBefore = "counts add up to ";
inline constexpr const char* kTooManyAfter = ", more than the 120 entries the header holds";
inline constexpr const char* kWidthAfter = ", not 8, 16, 32 or 64";
inline constexpr const char* kHasWidth = " has width ";
inline constexpr const char* kHasSubindex255 = " has subindex 255";
inline constexpr const char* kNonZeroReserved = "reserved bytes are not zero: ";
inline constexpr const char* kNonZeroFill = "fill bytes are not zero: ";
inline constexpr const char* kOf = " of ";
inline constexpr const char* kFirstAtOffset = ", the first at offset ";

// Problems found against the mapping list.
inline constexpr const char* kMappingEmpty = "mapping list is empty";
inline constexpr const char* kMappingParseError = "mapping list parse error at: ";
inline constexpr const char* kMappingTooManyBefore = "mapping list holds ";
inline constexpr const char* kMappingTooManyAfter = " entries, more than the 120 the header holds";
inline constexpr const char* kNoCountsToCompare =
    "image holds no counts to compare with the mapping list";
inline constexpr const char* kInTheImage = " in the image, ";
inline constexpr const char* kInTheMappingList = " in the mapping list";
inline constexpr const char* kIs = " is ";
inline constexpr const char* kCount = ": count ";

}  // namespace info_msg
