/*
 * Holds the texts a run of vmmsim can print, as constants where nothing varies and as functions
 * that build a sentence from names and numbers where something does. The functions only return
 * strings: writing them out and choosing the exit code is left to the caller. Many texts are
 * fragments made to be joined, such as a reason put behind a file's name or the parts of a fault's
 * location. Some end in a newline and others do not, so look at the text before joining or
 * printing it. Names are mostly escaped or quoted here, while ready-made lists go in as given.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "description_file.h"
#include "eds_messages.h"
#include "fault.h"
#include "text/escape.h"
#include "text/version.h"
#include "value.h"
#include "value_format.h"
#include "whole_file.h"

// vmmsim's messages, each a whole sentence, so that a reader finds and greps them in one place.
namespace vmmsim {
namespace msg {

// Files.
inline constexpr const char* kCannotOpen = "the file cannot be opened";
inline constexpr const char* kCannotRead = "the file cannot be read";
inline constexpr const char* kCannotCreate = "the file cannot be created";
inline constexpr const char* kCannotWrite = "the file cannot be written";
// The limit is in bytes and is shown in whole MiB by the shift: 268435456 >> 20 gives 256. A limit
// that is not a multiple of 1 MiB would be shown rounded down.
inline std::string tooLarge(std::uint64_t limit, const char* what) {
  return "the file is larger than " + std::to_string(limit >> 20) + " MiB and is not read; " +
         what + " is far smaller";
}
inline constexpr std::size_t kMaxElfSize = 256u << 20;
// Unlike the constexpr texts, this string is built when the program starts, so an initializer of a
// static object in another source file must not count on it being ready.
inline const std::string kElfTooLarge = tooLarge(kMaxElfSize, "a VMM program");
// Bounds two things: the size of an image file in the text below, and the end of the ELF's
// loadable bytes in loadableTooLarge, since those bytes have to fit into such an image.
inline constexpr std::size_t kMaxImageSize = 64u << 20;
inline const std::string kImageTooLarge = tooLarge(kMaxImageSize, "a packed image");
inline const std::string kDescriptionTooLarge = "the file " + od::msg::tooLargeReason();
// Why a whole input file (host/whole_file.h) was not read.
inline std::string wholeFileError(host::WholeFileError error, const std::string& tooLarge) {
  // There is no default, so that a compiler can warn when an enumerator is added. A read failure
  // leaves the switch and takes the general text below, as would a value outside the enumeration.
  switch (error) {
    case host::WholeFileError::openFailed:
      return kCannotOpen;
    case host::WholeFileError::tooLarge:
      return tooLarge;
    case host::WholeFileError::readFailed:
      break;
  }
  return kCannotRead;
}
// The form for an error that concerns a file as a whole. scenarioError puts a line and a column
// between the file and the word error.
inline std::string fileError(const std::string& file, const std::string& text) {
  return file + ": error: " + text;
}

// The ELF file.
inline constexpr const char* kNotElf = "the file is not an ELF file";
inline constexpr const char* kTruncatedElf = "the ELF file is truncated or damaged";
inline constexpr const char* kBigEndian = "the ELF file is big-endian; the controller is not";
// The number is the ELF header's machine field in decimal; an x86-64 program, for one, gives 62.
inline std::string notArm(unsigned machine) {
  return "the ELF file is not for ARM (32-bit) but for machine " + std::to_string(machine);
}
// Bit 0 of a Thumb function's address is set, so an entry function at address 0 has the entry
// point 0x1. An entry function at 0x100 would be reported as 0x101.
inline std::string entryPoint(std::uint64_t entry) {
  return "the entry point is " + hex(entry) +
         ", not 0x1: a cycle starts at address 0 in Thumb state, so the entry function must come "
         "first";
}
inline constexpr const char* kNoAttributes =
    "the ELF file has no build attributes (.ARM.attributes), so its core is unknown";
inline constexpr const char* kUnreadableAttributes =
    "the ELF file's build attributes (.ARM.attributes) cannot be read";
// The profile is a character code, with 0 for none: 65 adds " profile 'A'", and 0 leaves the words
// out, since a NUL character would otherwise land in the message.
inline std::string wrongArchitecture(unsigned arch, unsigned profile) {
  std::string text = "the program is built for Tag_CPU_arch " + std::to_string(arch);
  if (profile != 0) text += std::string(" profile '") + static_cast<char>(profile) + "'";
  return text +
         ", not v6-M, v7-M or v7E-M: build it for the controller's Cortex-M4 (-mcpu=cortex-m4)";
}
inline constexpr const char* kUsesFpu =
    "the program uses the floating-point unit, which the controller's Cortex-M4 does not have: "
    "build it with -mfloat-abi=soft";
inline constexpr const char* kNoLoadableBytes = "the ELF file has no loadable bytes";
inline std::string lowestAddress(std::uint64_t address) {
  return "the lowest loadable address is " + hex(address) +
         ", not 0: the program must be linked from address 0";
}
// The maximum in the text comes from kMaxImageSize, so it follows when that limit is changed.
inline std::string loadableTooLarge(std::uint64_t end) {
  return "the loadable bytes end at " + hex(end) + ", too far for a packed image of at most " +
         std::to_string(kMaxImageSize >> 20) + " MiB";
}
inline std::string sectionOutOfRange(const std::string& name, std::uint64_t address) {
  return "section " + name + " at " + hex(address) +
         " reaches the stack at 0x20000000: the program must lie below it";
}
inline std::string sectionInStackGuard(const std::string& name, std::uint64_t address,
                                       std::uint64_t limit) {
  // The guard's size is the distance from the limit to the stack: a limit of 0x1ffff000 gives 4096
  // bytes. The limit must not lie above 0x20000000, or the unsigned difference wraps to a huge
  // number.
  return "section " + name + " at " + hex(address) + " reaches into the " +
         std::to_string(0x20000000 - limit) +
         " bytes below the stack at 0x20000000, where an access is a stack overflow: the program "
         "must end by " +
         hex(limit);
}

// The debug information.
inline std::string noDebugInformation(const std::string& program) {
  return program + " has no debug information: build it with -g";
}
inline std::string unreadableDebugInformation(const std::string& detail) {
  return "the debug information cannot be read: " + detail;
}
// The member's name is escaped because it is read from the program's debug information; the
// structure's name goes in as given.
inline std::string memberTypeUnknown(const std::string& structure, const std::string& member) {
  return "the type of " + structure + "." + text::escapeBytes(member) +
         " is not an integer of 1, 2, 4 or 8 bytes in the debug information";
}
// The section's name is appended as a C string and must not be null.
inline std::string sectionMissing(const std::string& structure, const char* section) {
  return "the program has members of " + structure + " but no section " + section;
}

// The address is 64 bits wide so that a sum past 2^32 is shown as it is: placeMember reports
// 0x1000 + 0xfffffffe as 0x100000ffe, where 32 bits would show 0xffe, an address that looks
// ordinary.
inline std::string variableOutsideMemory(const std::string& name, std::uint64_t address) {
  return "the debug information places " + text::escapeBytes(name) + " at " + hex(address) +
         ", outside the program's memory";
}

// Watched variables: the names of --watch and of the scenario files' columns beyond the mapped
// ones, and the listing.
inline constexpr std::size_t kMaxWatchedElements = 64;
inline std::string watchSyntax(std::string_view name) {
  return text::quoteWord(name) +
         " is not a variable's name: write it as C++ does, as ctl::pi.integral or history[3]";
}
// `suggestions`: the variables of that name in a namespace or function, ", "-separated.
inline std::string watchUnknown(std::string_view name, const std::string& suggestions) {
  return "the program has no variable " + text::quoteWord(name) +
         (suggestions.empty() ? std::string() : "; did you mean " + suggestions + "?");
}
// The candidates go in unescaped, as one finished list, so each of them has to be escaped before
// it is joined, as watchCandidate does.
inline std::string watchAmbiguous(std::string_view name, const std::string& candidates) {
  return text::quoteWord(name) + " names more than one variable; write one of: " + candidates;
}
// One entry of a list of candidates, as "count (main.cpp:12)". The declaration's place tells apart
// variables whose names are alike.
inline std::string watchCandidate(const std::string& name, const std::string& file, int line) {
  return text::escapeBytes(name) + " (" + text::escapeBytes(file) + ":" + std::to_string(line) +
         ")";
}
// A local lives in a register or on the stack while its function runs, so between two cycles, when
// values are traced, there is nothing to read.
inline std::string watchLocal(std::string_view name, const std::string& function) {
  return text::quoteWord(name) + " is a local of " + text::escapeBytes(function) +
         "; it exists only during a cycle";
}
// Kept apart from watchConstant: here the variable itself is gone, there its value lives on inside
// the instructions. In both cases there is no address to read from.
inline std::string watchUnplaced(std::string_view name) {
  return text::quoteWord(name) +
         " has no place in memory: the compiler kept none for it, as it does for a variable that "
         "is never read";
}
inline std::string watchConstant(std::string_view name) {
  return text::quoteWord(name) +
         " is a constant whose value the compiler uses in place, with no place in memory";
}
inline std::string watchBitField(std::string_view name) {
  return text::quoteWord(name) + " is a bit field, which cannot be watched yet";
}
// The example should be a name the user can type as it stands, the structure with one of its
// members, as ctl.gain for a structure ctl.
inline std::string watchStructure(std::string_view name, const std::string& example) {
  return text::quoteWord(name) + " is a structure: name one of its members, as " +
         text::escapeBytes(example);
}
inline std::string watchNoMember(std::string_view name, std::string_view member,
                                 const std::string& members) {
  // The members come as one joined list and are not escaped here. An empty list becomes "(none)",
  // so that the sentence does not end in a bare colon.
  return text::quoteWord(name) + " has no member " + text::quoteWord(member) +
         "; its members: " + (members.empty() ? std::string("(none)") : members);
}
inline std::string watchNotStructure(std::string_view name, std::string_view member) {
  return text::quoteWord(name) + " is not a structure, so it has no member " +
         text::quoteWord(member);
}
inline std::string watchNotArray(std::string_view name, std::uint64_t index) {
  return text::quoteWord(name) + " is not an array, so it has no element [" +
         std::to_string(index) + "]";
}
// The count is the first index that is refused: an array of 4 elements has [0] to [3], and index 4
// gives "has 4 elements: [4] is past its end".
inline std::string watchIndexPast(std::string_view name, std::uint64_t index, std::uint64_t count) {
  return text::quoteWord(name) + " has " + std::to_string(count) + " elements: [" +
         std::to_string(index) + "] is past its end";
}
// For an array above kMaxWatchedElements: with the limit at 64, one of 65 elements has to be
// watched element by element. The text takes the number from the constant, so the two agree.
inline std::string watchLongArray(std::string_view name, std::uint64_t count,
                                  const std::string& example) {
  return text::quoteWord(name) + " has " + std::to_string(count) +
         " elements; a whole array is watched up to " + std::to_string(kMaxWatchedElements) +
         ": name an element, as " + text::escapeBytes(example);
}
inline std::string watchArrayOfAggregates(std::string_view name, const std::string& example) {
  return text::quoteWord(name) + " is an array of arrays or structures: name an element, as " +
         text::escapeBytes(example);
}
// For names used as a column in a scenario file. --watch can spread a short array over several
// values, but a cell of a column has room for one, so here even an array of two elements needs an
// index.
inline std::string watchArrayInColumn(std::string_view name, const std::string& example) {
  return text::quoteWord(name) +
         " is an array, and a column holds one value: name an element, "
         "as " +
         text::escapeBytes(example);
}
inline std::string watchUnsupportedType(std::string_view name, const std::string& type) {
  return text::quoteWord(name) + " is a " + text::escapeBytes(type) +
         ", which cannot be watched: only integers, enumerations, bool and pointers can";
}
// A line of --list-variables: the name and the type padded to their columns' widths.
inline std::string listedVariable(const std::string& name, std::size_t nameWidth,
                                  const std::string& type, std::size_t typeWidth,
                                  const std::string& file, int line) {
  // Both widths must be at least as long as their texts, counted in bytes, because the differences
  // are unsigned and would wrap to an enormous length. Two blanks are added to the padding, so the
  // widest entry still stands apart from the next column: "count" in a width of 8 gets 3 + 2
  // blanks.
  return name + std::string(nameWidth - name.size() + 2, ' ') + type +
         std::string(typeWidth - type.size() + 2, ' ') + file + ":" + std::to_string(line);
}
// Puts the option in front of one of the watch texts above, which name the variable but not where
// the name was given.
inline std::string watchOption(const std::string& text) { return "--watch: " + text; }
inline std::string scenarioConstantInStimulus(std::string_view name) {
  return text::quoteWord(name) + " is constant data; a stimulus cannot set it";
}
// For a cell of a variable with an enumeration type, where both a number and an enumerator's name
// are accepted. The list of enumerators goes in as given.
inline std::string scenarioNotEnumerator(std::string_view text, const std::string& name,
                                         const std::string& enumerators) {
  return text::quoteWord(text) + " is neither a number nor an enumerator of " +
         text::escapeBytes(name) + " (" + enumerators + ")";
}

// The image against the ELF.
inline constexpr const char* kImageMagic =
    "the file is not a packed image: its magic is not \"KRPX\"";
inline constexpr const char* kImageTruncated = "the packed image is shorter than its header";
// The offset counts from the start of the program binary inside the image, not from the start of
// the image file.
inline std::string binaryDiffers(const std::string& program, std::size_t offset) {
  return "the image's program binary differs from " + program + " at byte " + hex(offset);
}
inline std::string binaryLength(const std::string& program, std::size_t imageSize,
                                std::size_t elfSize) {
  return "the image's program binary is " + std::to_string(imageSize) + " bytes, " + program +
         "'s loadable bytes are " + std::to_string(elfSize);
}
// Compares the number of entries the image holds for a section with the members the ELF's
// structure has. A difference means that image and ELF do not come from the same mapping.
inline std::string countDiffers(const char* section, std::uint64_t imageCount,
                                const std::string& structure, std::size_t members,
                                const std::string& program) {
  return "the image's " + std::string(section) + " count is " + std::to_string(imageCount) +
         ", but " + structure + " in " + program + " has " + std::to_string(members) + " members";
}
// The counts can agree while a single entry does not, so this text names the entry by its number
// and the member by its name, with both sizes.
inline std::string widthDiffers(std::size_t slot, unsigned width, const std::string& member,
                                unsigned size, const std::string& program) {
  return "the image's entry " + std::to_string(slot) + " has width " + std::to_string(width) +
         ", but " + text::escapeBytes(member) + " in " + program + " is " + std::to_string(size) +
         " bytes";
}

// The stimulus and expectations files: "FILE:LINE:COL: error: " and one of the texts after it.
inline std::string scenarioError(const std::string& file, std::uint32_t line, std::uint32_t column,
                                 const std::string& text) {
  // The form compilers use for their diagnostics, so that editors and build logs can jump to the
  // cell. The text is one of those below and carries no place of its own.
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + text;
}
inline std::string scenarioLineTooLong(std::size_t limit) {
  return "the line is longer than " + std::to_string(limit) + " bytes; is this a CSV file?";
}
inline constexpr const char* kNulByte = "a NUL byte: this is not a CSV text file";
inline constexpr const char* kSemicolonSeparated =
    "the file is separated by ';': save it with ',' between the cells";
inline constexpr const char* kMalformedQuotes =
    "a quoted cell is not closed, or text follows its closing quote";
// The cycle column has to come first; any other word there is quoted back, which shows at once
// when a file has no header.
inline std::string scenarioMissingCycle(std::string_view first) {
  return "the first column must be 'cycle', not " + text::quoteWord(first);
}
inline std::string scenarioUnknownName(std::string_view name, const std::string& known) {
  return "unknown name " + text::quoteWord(name) +
         "; the known ones: " + (known.empty() ? std::string("(none)") : known);
}
inline std::string scenarioAmbiguousName(std::string_view name, const std::string& candidates) {
  return text::quoteWord(name) + " names more than one variable; write one of: " + candidates;
}
inline std::string scenarioOutputInStimulus(std::string_view name) {
  return text::quoteWord(name) + " is an output; a stimulus sets only inputs and in-/outputs";
}
// A variable may have one column, however it is spelled: two columns could ask for different
// values in the same cycle. The first column's number lets the user find the pair.
inline std::string scenarioRepeatedColumn(std::string_view name, std::uint32_t firstColumn) {
  return text::quoteWord(name) + " is a repeated column: the variable is already at column " +
         std::to_string(firstColumn);
}
// Anything but 1 takes the plural, 0 included: "the row has 3 cells, the header 4".
inline std::string scenarioCellCount(std::size_t cells, std::size_t expected) {
  return "the row has " + std::to_string(cells) + (cells == 1 ? " cell" : " cells") +
         ", the header " + std::to_string(expected);
}
inline constexpr const char* kRowWithoutCycle = "the row has no cycle";
inline std::string scenarioCycleNotNumber(std::string_view text) {
  return text::quoteWord(text) + " is not a cycle number";
}
// A cycle equal to the one before is as wrong as a lower one: 5 after 5 does not rise. Rising
// cycles let a run work through the rows from top to bottom without looking back.
inline std::string scenarioCyclesNotRising(std::uint64_t cycle, std::uint64_t previous) {
  return "cycle " + std::to_string(cycle) + " follows cycle " + std::to_string(previous) +
         ": the cycles must rise";
}
inline std::string scenarioNotNumber(std::string_view text) {
  return text::quoteWord(text) + " is not a number";
}
// Ranges such as 10..20 belong to expectations, where each value between the ends passes. A
// stimulus has to write one definite value into memory.
inline std::string scenarioRangeInStimulus(std::string_view text) {
  return text::quoteWord(text) + " is a range; a stimulus sets values";
}
// The type's name and its range are both worked out from the same type, so they cannot contradict
// each other.
inline std::string scenarioOutOfRange(std::string_view text, const std::string& name,
                                      ValueType type) {
  return text::quoteWord(text) + " does not fit " + text::escapeBytes(name) + ", a " +
         typeName(type) + " (" + rangeText(type) + ")";
}
// A range like 5..3 holds no value, so an expectation written that way could not be met in any
// cycle.
inline std::string scenarioEmptyRange(std::string_view text) {
  return "the range " + text::quoteWord(text) + " is empty: its low end is above its high end";
}

// Starting values from the device description.
inline std::string defaultValueMissing(const std::string& file, std::int64_t line,
                                       const std::string& what) {
  // The first of three degrees for starting values. A missing DefaultValue is a note and an object
  // missing from the description is a warning, and both leave the variable at 0; a DefaultValue
  // that is there but cannot be used is an error.
  return file + ":" + std::to_string(line) + ": note: " + what +
         " has no DefaultValue: it starts from 0";
}
inline std::string objectNotDescribed(const std::string& file, const std::string& what) {
  return file + ": warning: " + what + " is not in the description: it starts from 0";
}
// The problem is the end of the sentence and begins with its verb, as kNotANumber, realNeedsWidth
// and doesNotFitType below do: "DefaultValue abc of speed is not a number".
inline std::string defaultValueUnusable(const std::string& file, std::int64_t line,
                                        const std::string& value, const std::string& what,
                                        const std::string& problem) {
  return file + ":" + std::to_string(line) + ": error: DefaultValue " + text::escapeBytes(value) +
         " of " + what + " " + problem;
}
inline constexpr const char* kNotANumber = "is not a number";
// A floating-point DefaultValue is carried over as its bit pattern, which needs a variable of just
// as many bits.
inline std::string realNeedsWidth(const char* type, int bits) {
  return std::string("is a ") + type + ", which only a " + std::to_string(bits) +
         "-bit variable can start from";
}
inline std::string doesNotFitType(ValueType type) {
  return "does not fit the variable's type (" + rangeText(type) + ")";
}

// The run.
inline std::string memoryAccessFailed(const std::string& program, const std::string& name,
                                      std::uint32_t address) {
  return program + ": error: " + text::escapeBytes(name) + " at " + hex(address) +
         " cannot be reached in the program's memory";
}
// Cycles count from 0, so a run of 10 ends after cycle 9 and an expectation for cycle 10 is not
// reached. The number of cycles must be at least 1, or the subtraction wraps. The column is given
// as 1 because the whole row is meant.
inline std::string expectationBeyondRun(const std::string& file, std::uint32_t line,
                                        std::uint64_t cycle, std::uint64_t cycles) {
  return file + ":" + std::to_string(line) + ":1: error: cycle " + std::to_string(cycle) +
         " is not reached: the run ends after cycle " + std::to_string(cycles - 1) + " (--cycles " +
         std::to_string(cycles) + ")";
}
// Differs from expectationBeyondRun in its remedy: there a larger --cycles helps, here the row
// names a cycle that no run can reach.
inline std::string pastLongestRun(const std::string& file, std::uint32_t line, std::uint64_t cycle,
                                  std::uint64_t longest) {
  return file + ":" + std::to_string(line) + ":1: error: cycle " + std::to_string(cycle) +
         " is past the longest run, " + std::to_string(longest) + " cycles (--cycles)";
}
// Both are outputs of the same run, so neither can be kept if they share a file. sameFile covers
// an output that is also an input.
inline std::string plotIsTrace(const std::string& plot, const std::string& trace) {
  return "--plot " + plot + " is the trace's file " + trace + ": one would overwrite the other";
}
inline constexpr const char* kIsDirectory = "the file cannot be created: it is a directory";
inline constexpr const char* kNoDirectory =
    "the file cannot be created: its directory does not exist";
// A complete line with prefix and newline, unlike the texts around it. It has to go to standard
// error, since standard output is what failed.
inline constexpr const char* kStandardOutputLost =
    "vmmsim: error: standard output cannot be written; the summary is lost\n";
// A value next to an expectation written in hex.
inline std::string valueWithHex(const std::string& decimal, const std::string& hex) {
  return decimal + " (" + hex + ")";
}
// The place is that of the cell in the expectations file. The expected text is escaped because it
// is quoted from that cell; the value goes in as formatted by the caller, which may have added the
// hex form with valueWithHex.
inline std::string mismatch(const std::string& file, std::uint32_t line, std::uint32_t column,
                            std::uint64_t cycle, const std::string& name, const std::string& value,
                            const std::string& expected) {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: cycle " +
         std::to_string(cycle) + ": " + text::escapeBytes(name) + " is " + value + ", expected " +
         text::escapeBytes(expected);
}

// Faults.
// A fault as the message says it, without location, cycle and instruction: "write to 0x0, into
// code or constant data".
inline std::string describeFault(const Fault& fault) {
  // Which fields of the fault count depends on its kind. The number is an instruction count for a
  // budget fault, an exception number for an exception and the engine's error code for an engine
  // error; most other kinds use the address, and some need no field at all.
  switch (fault.kind) {
    case FaultKind::budget:
      return "the entry function did not return within " + std::to_string(fault.number) +
             " instructions";
    case FaultKind::readOutside:
      return "read from " + hex(fault.address) + ", outside the program's memory";
    case FaultKind::writeOutside:
      return "write to " + hex(fault.address) + ", outside the program's memory";
    case FaultKind::fetchOutside:
      return "jump to " + hex(fault.address) + ", outside the program's memory";
    // The one kind that shows SP next to the address: the access can lie well below SP's last good
    // place when a function reserves a large frame at once.
    case FaultKind::stackOverflow:
      return "stack overflow: the " + std::to_string(fault.stackSize) +
             "-byte stack is exhausted (SP " + hex(fault.sp) + ", access at " + hex(fault.address) +
             "); give more with --stack";
    case FaultKind::writeToCode:
      return "write to " + hex(fault.address) + ", into code or constant data";
    // Cortex-M cores execute Thumb code only, so a branch through a register needs bit 0 of its
    // target set. A null pointer has it clear, which is why the text suggests one.
    case FaultKind::branchWithoutThumb:
      return "branch to " + hex(fault.address) +
             " without the Thumb bit (a null or corrupted function pointer)";
    case FaultKind::undefinedInstruction:
      return "undefined instruction";
    case FaultKind::breakpoint:
      return "breakpoint (bkpt)";
    case FaultKind::supervisorCall:
      return "supervisor call (svc)";
    case FaultKind::waitForInterrupt:
      return "wfi waits for an interrupt; a VMM program must return from its entry function";
    case FaultKind::waitForEvent:
      return "wfe waits for an event; a VMM program must return from its entry function";
    // The Cortex-M4 by default allows a plain ldr or str at an odd address, but not these
    // instructions, which move several words and need a word-aligned address.
    case FaultKind::unalignedAccess:
      return "ldrd, strd, ldm or stm at " + hex(fault.address) +
             ", which is not a multiple of 4: the Cortex-M4 faults on it";
    case FaultKind::coprocessor:
      return "floating-point or coprocessor instruction, which the controller's Cortex-M4 "
             "without floating-point unit cannot run";
    // 0x30000000 holds no code; reaching exactly that address means that the entry function has
    // returned. A jump close beside it is therefore told apart from a jump to just anywhere
    // outside memory.
    case FaultKind::returnPageJump:
      return "jump to " + hex(fault.address) +
             ", beside the address the entry function returns to (0x30000000): a corrupted "
             "return address or function pointer";
    // Cortex-M cores give special meaning to branch targets such as 0xfffffff9: in a handler they
    // end the exception instead of naming code.
    case FaultKind::exceptionReturn:
      return "branch to " + hex(fault.address) +
             ", an exception return: a VMM program runs in no exception handler and returns "
             "from its entry function with bx lr";
    case FaultKind::exception:
      return "processor exception " + std::to_string(fault.number);
    // Leaves the switch for the general text below, which also serves a kind that has no case
    // here.
    case FaultKind::engineError:
      break;
  }
  return "the emulator stopped with error " + std::to_string(fault.number);
}

// The first piece of a fault's location. faultIn and calledFrom begin with a blank or a comma so
// that they can follow directly: "at 0x124 in step, called from main (return address 0x201)". Any
// later piece can be left out when it is not known.
inline std::string faultAt(std::uint32_t pc) { return "at " + hex(pc); }
inline std::string faultIn(const std::string& function) {
  return " in " + text::escapeBytes(function);
}
// `caller` is empty when no function holds the return address.
inline std::string calledFrom(const std::string& caller, std::uint32_t returnAddress) {
  // Without a function the caller is called just "code"; the return address is printed in both
  // cases, so it can still be looked up by hand.
  return ", called from " + (caller.empty() ? std::string("code") : text::escapeBytes(caller)) +
         " (return address " + hex(returnAddress) + ")";
}
// Below a budget fault: the lines of the loop that ran out of the budget.
inline std::string loopLines(int first, int last) {
  return "  the loop runs over lines " + std::to_string(first) + "-" + std::to_string(last);
}
// Joins place, cycle, description and location into the fault's one line, as "main.cpp:12: error:
// cycle 3: write to 0x0, into code or constant data; at 0x124 in step".
inline std::string faultMessage(const std::string& location, std::uint64_t cycle,
                                const Fault& fault, const std::string& where) {
  return text::escapeControls(location) + ": error: cycle " + std::to_string(cycle) + ": " +
         describeFault(fault) + "; " + where;
}

// The lines below a fault's one line; each begins with a blank, so that matchers of the first
// line pass them by.
inline std::string word32(std::uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text = "0x00000000";
  // Overwrites the zeros from the last digit backwards, four bits at a time. For 0x2a, text[9]
  // becomes 'a' and text[8] '2', which gives 0x0000002a. The loop stops at index 2, behind the
  // "0x", so the unsigned index does not run below zero.
  for (std::size_t i = 9; i >= 2; --i, value >>= 4) text[i] = digits[value & 15];
  return text;
}
// r0 to r12, sp, lr, pc and xPSR, six to a line.
inline std::string faultRegisters(const std::array<std::uint32_t, 17>& registers) {
  // The names run parallel to the array of 17 registers: a value is labelled by its position
  // alone, so both must keep the same order and length.
  static const char* const names[] = {"r0", "r1",  "r2",  "r3",  "r4", "r5", "r6", "r7",  "r8",
                                      "r9", "r10", "r11", "r12", "sp", "lr", "pc", "xpsr"};
  std::string text;
  for (std::size_t i = 0; i < registers.size(); ++i) {
    // A new line begins before r0, r6 and r12. The 12 blanks are as wide as "  registers:", so the
    // values of all three lines stand under each other; the last line holds the remaining five.
    text += i % 6 == 0 ? (i == 0 ? "  registers:" : "\n            ") : "";
    text += std::string(" ") + names[i] + " " + word32(registers[i]);
  }
  return text;
}
inline constexpr const char* kCallStack = "  call stack:";
// `place` is "FILE:LINE" or empty, `function` empty when no function holds the address.
inline std::string callFrame(std::size_t index, std::uint32_t address, const std::string& function,
                             const std::string& place) {
  // The address is padded to eight digits, so the names of the frames line up. With neither
  // function nor place the line is just number and address: "    #2 0x00000124".
  std::string text = "    #" + std::to_string(index) + " " + word32(address);
  if (!function.empty()) text += " in " + text::escapeBytes(function);
  if (!place.empty()) text += " at " + text::escapeControls(place);
  return text;
}
// Stands in for the frames that a long call stack leaves out, so the reader sees that the list is
// not complete.
inline std::string moreFrames(std::size_t count) {
  return "    ... " + std::to_string(count) + " more";
}
inline std::string stackDepth(std::size_t calls) {
  return "  the stack holds " + std::to_string(calls) + (calls == 1 ? " call" : " calls");
}
// Begins with a semicolon because it continues the line of stackDepth: "  the stack holds 40
// calls; the deepest recursion is walk, 38 calls deep".
inline std::string deepestRecursion(const std::string& function, std::size_t depth) {
  return "; the deepest recursion is " + text::escapeBytes(function) + ", " +
         std::to_string(depth) + " calls deep";
}
inline std::string recursionCaller(bool first, const std::string& function,
                                   const std::string& place) {
  // Called once for each caller, with first set for the first one, so that the pieces form a
  // chain: ", called from a at x.cpp:3, from b at x.cpp:9".
  std::string text = first ? ", called from " : ", from ";
  text += function.empty() ? std::string("code") : text::escapeBytes(function);
  if (!place.empty()) text += " at " + text::escapeControls(place);
  return text;
}
// This hint and kDeepCallChain are opposite answers to a stack overflow: more stack does not help
// a recursion without an end, but does help a chain that is merely deep.
inline std::string endlessRecursion(const std::string& function) {
  return "  hint: the recursion in " + text::escapeBytes(function) + " does not end";
}
inline constexpr const char* kDeepCallChain =
    "  hint: the call chain is simply deep: give the program more stack with --stack";
// The object beside an access outside memory: "0x2110 is 16 bytes past the end of history (16
// bytes at 0x2100)".
inline std::string nearObject(std::uint32_t address, const std::string& name,
                              std::uint32_t objectAddress, std::uint32_t size, int nearness,
                              std::uint32_t distance) {
  std::string text = "  " + hex(address) + " is ";
  const std::string object = text::escapeBytes(name);
  // The sign of nearness says on which side of the object the address lies: negative before it,
  // positive after it, 0 inside. The distance is unsigned and means something different in each
  // case, so it cannot carry the side itself.
  if (nearness < 0) {
    text += std::to_string(distance) + (distance == 1 ? " byte" : " bytes") + " before " + object;
  } else if (nearness > 0) {
    // Distance 0 behind the object gets its own words, since "0 bytes past the end" would read as
    // if nothing were wrong.
    text += distance == 0 ? "just past the end of " + object
                          : std::to_string(distance) + (distance == 1 ? " byte" : " bytes") +
                                " past the end of " + object;
  } else {
    // Inside the object the distance counts from its first byte: nearness 0 and distance 4 give "4
    // bytes into history".
    text += std::to_string(distance) + (distance == 1 ? " byte" : " bytes") + " into " + object;
  }
  return text + " (" + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " at " +
         hex(objectAddress) + ")";
}

// The summary's lines.
inline std::string cyclesRun(std::uint64_t cycles) {
  return "cycles run: " + std::to_string(cycles) + "\n";
}
// Takes the place of instructionsPerCycle when the first cycle already faults: without a completed
// cycle there is no minimum, maximum or mean to give.
inline constexpr const char* kNoCycleCompleted =
    "instructions per cycle: none, no cycle completed\n";
// The mean comes as finished text, so how it is rounded is decided by the caller. The cycle shown
// belongs to the maximum, the one worth looking into when the budget is short.
inline std::string instructionsPerCycle(std::uint64_t minimum, const char* mean,
                                        std::uint64_t maximum, std::uint64_t maximumCycle) {
  return "instructions per cycle: min " + std::to_string(minimum) + ", mean " + mean + ", max " +
         std::to_string(maximum) + " (cycle " + std::to_string(maximumCycle) + ")\n";
}
inline std::string stackUse(std::uint32_t used, std::uint32_t size) {
  return "stack use: " + std::to_string(used) + " of " + std::to_string(size) + " bytes\n";
}
// Failures are mentioned only when there are some: 12 and 0 give "checks: 12 held", 11 and 1 give
// "checks: 11 held, 1 failed".
inline std::string checks(std::uint64_t held, std::uint64_t failed) {
  return "checks: " + std::to_string(held) + " held" +
         (failed > 0 ? ", " + std::to_string(failed) + " failed" : std::string()) + "\n";
}
inline std::string plotWritten(const std::string& file) { return "plot: " + file + "\n"; }

// The plot.
inline constexpr const char* kGnuplotNotInstalled =
    "cannot draw the plot: gnuplot is not installed (install the package gnuplot-nox)";
inline std::string gnuplotCannotStart(const std::string& reason) {
  return "cannot draw the plot: gnuplot cannot be started: " + reason;
}
// Names the option because a slow plot is not a broken one: more time may be all that it needs.
inline std::string gnuplotTimedOut(std::uint64_t seconds) {
  return "cannot draw the plot: gnuplot did not end within " + std::to_string(seconds) +
         " s and was stopped (--plot-timeout)";
}
// The detail, if any: the first line of what gnuplot said, or why it could not be fed or read.
inline std::string gnuplotFailed(const std::string& detail) {
  return "cannot draw the plot: gnuplot failed" + (detail.empty() ? "" : ": " + detail);
}

// The debugger's server.
inline std::string gdbWaiting(const std::string& host, unsigned port) {
  // Prints the port it is given. As --gdb accepts port 0 to have a free one picked, a caller that
  // passed that 0 on would leave the user without a port to connect to.
  return "vmmsim: waiting for the debugger on " + text::escapeBytes(host) + ":" +
         std::to_string(port) + "\n";
}
inline std::string gdbCannotListen(const std::string& host, unsigned port,
                                   const std::string& reason) {
  return "--gdb: cannot listen on " + text::escapeBytes(host) + ":" + std::to_string(port) + ": " +
         reason;
}
inline std::string gdbCannotAccept(const std::string& reason) {
  return "--gdb: the debugger could not connect: " + reason;
}
// Kept apart from gdbKilled: here the connection went away, there the user asked the debugger to
// end the run.
inline std::string gdbDisconnected(std::uint64_t cycle) {
  return "the debugger disconnected in cycle " + std::to_string(cycle) + ": the run was ended";
}
inline std::string gdbKilled(std::uint64_t cycle) {
  return "the debugger ended the run in cycle " + std::to_string(cycle);
}
inline constexpr const char* kGdbNoSuchCycle = "no such cycle in this run";
inline constexpr const char* kGdbCannotGoBack = "cannot go back to that cycle";
inline constexpr const char* kGdbUnknownMonitor =
    "monitor commands: cycle, cycle N, break-cycle N, inputs, outputs, expect";
// monitor expect: a header line, then one line per cell.
inline std::string gdbExpectations(std::uint64_t cycle, const std::string& file,
                                   std::uint32_t line) {
  return "expectations of cycle " + std::to_string(cycle) + " (" + text::escapeBytes(file) + ":" +
         std::to_string(line) + "):\n";
}
// The third state exists because expectations are checked after a cycle, while the debugger can
// ask in the middle of one, when the values may still change.
enum class GdbCheck { held, failed, notYet };
inline std::string gdbExpectation(const std::string& variable, const std::string& expected,
                                  const std::string& value, GdbCheck check) {
  // The last branch takes whatever is neither held nor failed, so a state added to the enumeration
  // would be shown as not checked yet until it gets its own text.
  const char* state = check == GdbCheck::held     ? "held"
                      : check == GdbCheck::failed ? "failed"
                                                  : "not checked yet: the cycle has not ended";
  return "  " + variable + ": expected " + expected + ", is " + value + ", " + state + "\n";
}
inline std::string gdbNoExpectations(std::uint64_t cycle) {
  return "no expectations in cycle " + std::to_string(cycle) + "\n";
}
// Not the same as gdbNoExpectations: that cycle had expectations, but their results have been
// dropped, so the reply must not suggest that there were none.
inline std::string gdbChecksNotKept(std::uint64_t cycle) {
  return "the checks of cycle " + std::to_string(cycle) + " are no longer kept\n";
}
inline constexpr const char* kGdbNoExpectFile = "the run has no --expect\n";
// monitor inputs and outputs: the stimulus row that applies in the cycle.
inline std::string gdbStimulusRow(const std::string& file, std::uint32_t line,
                                  std::uint64_t rowCycle, std::uint64_t cycle) {
  const std::string where = text::escapeBytes(file) + ":" + std::to_string(line);
  // A stimulus row stays in force until the next one, so the row that applies can be older than
  // the cycle: in cycle 8 with rows for 5 and 10, it is the row of cycle 5 that "still applies".
  if (rowCycle == cycle) return "stimulus: " + where + ", the row of this cycle\n";
  return "stimulus: " + where + ", the row of cycle " + std::to_string(rowCycle) +
         ", still applies\n";
}
inline constexpr const char* kGdbNoStimulusRow = "stimulus: no row has applied yet\n";
// For a cycle whose row has been forgotten, as opposed to kGdbNoStimulusRow, where the first row
// still lies ahead.
inline constexpr const char* kGdbStimulusNotKept = "stimulus: the row is no longer known\n";
// The trace's last column with --gdb, and its value in a cycle whose values the client changed.
inline constexpr const char* kTraceDebuggerColumn = "debugger";
inline constexpr const char* kTraceDebuggerSet = "set";

// The command line.
inline constexpr const char* kVersion = "vmmsim " VMM_TOOLS_VERSION;
inline constexpr const char* kDescription =
    "Runs a VMM user program, its ELF and packed image, on an emulated Cortex-M4 once per cycle: "
    "inputs from a stimulus, values traced and checked against expectations, faults reported at "
    "the source line, instructions and stack use measured.";
// From here on come the help texts of the options. Defaults such as 1000000, 8192 or 60 are
// written out as words in them, so a changed default has to be changed here as well.
inline constexpr const char* kHelpHelp = "Print this help and end";
inline constexpr const char* kVersionHelp = "Print the version and end";
inline constexpr const char* kProgramHelp = "The program's ELF file, built with -g";
inline constexpr const char* kImageHelp = "The program's packed image (.usr), built from the ELF";
inline constexpr const char* kStimulusHelp = "Inputs and in-/outputs per cycle (CSV)";
inline constexpr const char* kExpectHelp = "Values or ranges lo..hi to check after cycles (CSV)";
// Cycles count from 0, so files whose last cycle is 9 give a run of 10 cycles, and files that name
// none give a run of one.
inline constexpr const char* kCyclesHelp =
    "Run cycles 0 to N-1 (default: one past the last cycle the files name, or 1)";
inline constexpr const char* kTraceHelp = "Write every variable per cycle (CSV); - for stdout";
inline constexpr const char* kEveryHelp = "Trace only the cycles that are multiples of N";
inline constexpr const char* kBudgetHelp = "Instructions a cycle may take (default 1000000)";
inline constexpr const char* kStackHelp = "Stack size in bytes, a multiple of 8 (default 8192)";
inline constexpr const char* kEdsHelp = "Start inputs and in-/outputs from the DefaultValues";
inline constexpr const char* kNodeIdHelp = "The node-ID for $NODEID in DefaultValues (1-127)";
inline constexpr const char* kFormatHelp = "The summary as text (the default) or json";
inline constexpr const char* kPlotHelp = "Draw the variables over the cycles (SVG, gnuplot)";
inline constexpr const char* kPlotVarsHelp = "The variables to plot, comma-separated (all)";
inline constexpr const char* kPlotTimeoutHelp =
    "Seconds gnuplot may take to draw the plot before it is stopped (default 60)";
inline constexpr const char* kHexHelp =
    "Variables to trace in hex (0x and the bit pattern), comma-separated";
inline constexpr const char* kWatchHelp =
    "Static variables to trace after the mapped ones, comma-separated: ctl::pi.integral, "
    "main::count, history[3], history";
inline constexpr const char* kCoverageHelp =
    "Write the lines, functions and branches of the user's sources that the run executed, as "
    "an lcov tracefile";
// The summary goes to standard output, and a tracefile mixed into it could be read by no tool.
inline constexpr const char* kCoverageOnStandardOutput =
    "--coverage needs a file name: the tracefile does not go to standard output";
inline constexpr const char* kCoverageDecoderUnusable =
    "the instruction decoder (Capstone) cannot be opened for the coverage";
inline constexpr const char* kListVariablesHelp =
    "List the variables of the ELF that --watch can name, with type and declaration, and end";
// The host build of the program (--host-twin), run beside the emulated one.
inline constexpr const char* kHostTwinHelp =
    "Run the program's host build (vmm_add_host_check) beside it and stop at the first value "
    "that differs";
inline constexpr const char* kMapSourceHelp =
    "The program's source with its map statements, where --host-twin's differences are named";
inline constexpr const char* kMapSourceWithoutTwin = "--map-source needs --host-twin";
inline std::string twinCannotStart(const std::string& twin, const std::string& reason) {
  return "vmmsim: error: " + twin + ": the host build cannot be started: " + reason;
}
// The host build is expected to announce its structures before anything else. A program that does
// not do so is some other executable, and its output cannot be interpreted.
inline std::string twinNoHeader(const std::string& twin) {
  return "vmmsim: error: " + twin +
         ": not a host build of a program: it did not announce its "
         "structures";
}
// Both sides exchange the structures' bytes, so their sizes must agree before the first cycle;
// otherwise members would be compared at the wrong places.
inline std::string twinSizeMismatch(const std::string& twin, const char* structure,
                                    std::uint32_t twinSize, std::uint32_t targetSize) {
  return "vmmsim: error: " + twin + ": " + structure + " has " + std::to_string(twinSize) +
         " bytes in the host build and " + std::to_string(targetSize) +
         " in the ELF: the two are not built from the same mapping";
}
// The host build ended in the cycle: a sanitizer's report, printed above by the build itself.
inline std::string twinStopped(const std::string& twin, std::uint64_t cycle) {
  return "vmmsim: error: cycle " + std::to_string(cycle) + ": the host build " + twin +
         " stopped; its report is above";
}
// A host build that hangs would otherwise hold up the whole run, as each cycle has to wait for its
// answer.
inline std::string twinTimedOut(const std::string& twin, std::uint64_t cycle, long seconds) {
  return "vmmsim: error: cycle " + std::to_string(cycle) + ": the host build " + twin +
         " did not answer within " + std::to_string(seconds) + " seconds";
}
// `place` is "FILE:LINE", the variable's map statement.
inline std::string twinDiffers(const std::string& place, std::uint64_t cycle,
                               const std::string& name, const std::string& target,
                               const std::string& host) {
  // Both values go in as formatted text. The place is the map statement and not the line that
  // computed the value, because a comparison of results cannot tell where the two parted.
  return place + ": error: cycle " + std::to_string(cycle) + ": " + text::escapeBytes(name) +
         " is " + target + " on the target and " + host + " on the host build";
}
// Follows twinDiffers with the same place. A difference is no proof of an error in the emulation,
// so the note lists the usual causes in the program's own code.
inline std::string twinDiffersNote(const std::string& place) {
  return place +
         ": note: the program's code means different things on the two machines: "
         "undefined behaviour the sanitizers did not catch, a float computed differently, or "
         "code that depends on the target";
}
inline constexpr const char* kGdbHelp =
    "Serve one debugger client on [HOST:]PORT (host 127.0.0.1 unless given; port 0 picks a free "
    "one) and stop before the first cycle";
inline constexpr const char* kGdbCycleHelp = "With --gdb: stop at the start of cycle N instead";
inline constexpr const char* kGdbOnFaultHelp =
    "With --gdb: run without stopping; at a fault, serve the debugger there";
// The run is repeated because a failed expectation is noticed only after its cycle, when the state
// at the cycle's start, which the user wants to step through, is already past.
inline constexpr const char* kGdbOnMismatchHelp =
    "With --gdb: run without stopping; at the first failed expectation, run again to the start "
    "of its cycle and serve the debugger there";
// The limit is on memory, not on the number of cycles: when it is reached, fewer starts are kept,
// spread over the run, and going back to one in between needs the cycles after a kept start to be
// run again.
inline constexpr const char* kGdbHistoryHelp =
    "With --gdb: keep the starts of all cycles up to MiB mebibytes for going back (then every "
    "k-th)";
inline constexpr const char* kGdbHistoryWithoutGdb = "--gdb-history needs --gdb";
inline constexpr const char* kGdbAddress = "--gdb takes [HOST:]PORT, a port from 0 to 65535";
inline constexpr const char* kGdbOptionWithoutGdb =
    "--gdb-cycle, --gdb-on-fault and --gdb-on-mismatch need --gdb";
inline constexpr const char* kGdbOnMismatchWithoutExpect = "--gdb-on-mismatch needs --expect";
// Replies to the client's monitor commands, a line each.
inline std::string gdbCurrentCycle(std::uint64_t cycle) {
  // This reply and the two after it end in a newline, as the debugger prints a monitor command's
  // output without adding one.
  return "cycle " + std::to_string(cycle) + "\n";
}
inline std::string gdbBreakCycle(std::uint64_t cycle) {
  return "break at the start of cycle " + std::to_string(cycle) + "\n";
}
inline std::string gdbVariableValue(const std::string& name, const std::string& value) {
  return text::escapeBytes(name) + " = " + value + "\n";
}
inline constexpr const char* kProgramRequired = "PROGRAM is required";
inline constexpr const char* kImageRequired = "IMAGE is required";
inline constexpr const char* kListVariablesWithImage =
    "--list-variables reads the ELF file alone: give no IMAGE";
// Scripts rely on these numbers, so the text has to change together with the values the program
// returns.
inline constexpr const char* kHelpFooter =
    "Exit codes: 0 the run completed and every check held; 1 a fault, a failed check, or a file "
    "that cannot be read or does not fit; 2 usage errors.";
inline constexpr const char* kOutOfMemory = "out of memory";
// A complete line in constant storage: when memory has run out, putting prefix and newline around
// kOutOfMemory could itself fail to allocate.
inline constexpr const char* kOutOfMemoryLine = "vmmsim: error: out of memory\n";
// The emulated core could not be made; the reason is the library's.
inline constexpr const char* kDecoderCannotOpen =
    "the instruction decoder (Capstone) cannot be opened";
inline std::string emulatorCannotOpen(const std::string& reason) {
  return "the emulator cannot be opened: " + reason;
}
inline std::string emulatorCannotSetUp(const std::string& reason) {
  return "the emulator cannot be set up: " + reason;
}
inline constexpr const char* kStackMultiple = "--stack must be a positive multiple of 8";
// 2^28 bytes, 256 MiB. A stack of that size beginning at 0x20000000 ends at 0x30000000, the
// address the entry function returns to, so a larger one would cover it.
inline constexpr std::uint64_t kMaxStack = std::uint64_t{1} << 28;
inline const std::string kStackTooLarge =
    "--stack must be at most " + std::to_string(kMaxStack) + " bytes";
inline constexpr const char* kPlotOnStandardOutput =
    "--plot needs a file name: the plot does not go to standard output";
inline constexpr const char* kPlotVarsWithoutPlot = "--plot-vars needs --plot";
inline constexpr const char* kPlotTimeoutWithoutPlot = "--plot-timeout needs --plot";
inline constexpr const char* kHexWithoutTrace = "--hex needs --trace";
inline constexpr const char* kJsonWithTraceOnStdout =
    "--format json and --trace - both want standard output";
// Checked before the output is opened, since opening a file for writing already empties it.
inline std::string sameFile(const std::string& option, const std::string& output,
                            const std::string& input) {
  return option + " " + output + " is the input " + input + ": it would be overwritten";
}
inline std::string unknownVariable(const char* option, const std::string& name,
                                   const std::string& candidates) {
  // Two errors share this function: with candidates the name fits several variables, and without
  // them it fits none. The candidates go in as one finished list.
  if (!candidates.empty())
    return std::string(option) + ": " + text::escapeBytes(name) +
           " is ambiguous: name it as one of " + candidates;
  return std::string(option) + ": the program has no variable " + text::escapeBytes(name);
}
// Adds the program's name and the pointer to --help, so the text passed in should have neither a
// prefix nor a newline.
inline std::string usageError(const std::string& what) {
  return "vmmsim: " + what + "\nRun 'vmmsim --help' for the usage.\n";
}
// On a terminal, overwritten by the next.
inline std::string progress(std::uint64_t cycle, std::uint64_t cycles) {
  // The carriage return at the front and the missing newline let each call write over the line
  // before. The percentage is rounded down, so cycle 1 of 3 shows 33%. The number of cycles must
  // not be 0, as it is the divisor.
  return "\rvmmsim: cycle " + std::to_string(cycle) + " of " + std::to_string(cycles) + " (" +
         std::to_string(cycle * 100 / cycles) + "%)";
}
// Returns to the start of the line and erases it to its end with the terminal's sequence ESC [ K,
// so that nothing of the progress is left behind the next text.
inline constexpr const char* kProgressCleared = "\r\033[K";

// The plant: an FMI 2.0 Co-Simulation unit in a loop with the program.
// A unit's number as messages give it: short, and exact where it is short.
inline std::string shortDecimal(double value) {
  char text[32];
  // Nine significant digits and no trailing zeros: 0.001 stays "0.001" and a third becomes
  // "0.333333333". The longest results, such as -1.23456789e-308, take 16 characters, so 32 bytes
  // leave room.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}
inline constexpr const char* kPlantHelp =
    "Run the program in a loop with MODEL.fmu, an FMI 2.0 Co-Simulation unit (needs --connect)";
inline constexpr const char* kConnectHelp =
    "The connections between the program and the unit: from,to,gain,offset[,saturate]";
// One cycle of the program corresponds to one step of the unit, so this value ties the emulated
// cycles to the model's time.
inline constexpr const char* kCycleTimeHelp =
    "The unit's communication step, one cycle, in seconds (default 0.001)";
inline constexpr const char* kPlantWithoutConnect = "--plant needs --connect";
inline constexpr const char* kConnectWithoutPlant = "--connect needs --plant";
inline constexpr const char* kCycleTimeWithoutPlant = "--cycle-time needs --plant";
inline constexpr const char* kCycleTimeNotPositive =
    "--cycle-time needs a number of seconds greater than 0";
inline constexpr const char* kPlantNotZip = "the file is not a zip file, as an .fmu is";
inline std::string plantCannotOpen(const std::string& reason) {
  return "the file cannot be opened as a zip file: " + reason;
}
// Concerns names such as ../x, which lead out of the directory when joined to it. One such entry
// refuses the whole unit, not just that file.
inline std::string plantUnsafeEntry(const std::string& entry) {
  return "the unit's entry " + text::quoteWord(text::escapeBytes(entry)) +
         " would be unpacked outside its directory, and the unit is refused";
}
// A link could point out of the directory, and an entry unpacked through it would land there even
// though its own name looks harmless.
inline std::string plantLinkEntry(const std::string& entry) {
  return "the unit's entry " + text::quoteWord(text::escapeBytes(entry)) +
         " is a link or a special file, which a unit must not hold";
}
inline std::string plantEntryTooLarge(const std::string& entry, std::uint64_t limit) {
  return "the unit's entry " + text::quoteWord(text::escapeBytes(entry)) +
         " unpacks to more than " + std::to_string(limit >> 20) + " MiB and is refused";
}
// The limit for a single entry is not enough, since many entries that each stay below it can still
// fill the disk together. plantTooManyEntries bounds their number for the same reason.
inline std::string plantArchiveTooLarge(std::uint64_t limit) {
  return "the unit unpacks to more than " + std::to_string(limit >> 20) + " MiB and is refused";
}
inline std::string plantTooManyEntries(std::uint64_t limit) {
  return "the unit has more than " + std::to_string(limit) + " entries and is refused";
}
inline std::string plantDamagedEntry(const std::string& entry) {
  return "the unit's entry " + text::quoteWord(text::escapeBytes(entry)) +
         " cannot be unpacked: the zip file is damaged";
}
inline constexpr const char* kPlantNoDirectory =
    "the unit cannot be unpacked: a private temporary directory cannot be made";
// The zip file itself is readable here, unlike in plantDamagedEntry: it is the host's side that
// fails, for instance on a full disk.
inline std::string plantCannotUnpack(const std::string& entry) {
  return "the unit's entry " + text::quoteWord(text::escapeBytes(entry)) +
         " cannot be written into the temporary directory";
}
inline constexpr const char* kPlantNoModelDescription = "the unit has no modelDescription.xml";
inline std::string plantNotXml(const std::string& reason) {
  return "the unit's modelDescription.xml is not XML: " + text::escapeBytes(reason);
}
inline std::string plantNotFmi2(const std::string& found) {
  return "the unit's modelDescription.xml is not of FMI 2.0 (it gives " +
         text::quoteWord(text::escapeBytes(found)) + ")";
}
inline constexpr const char* kPlantNoCoSimulation =
    "the unit has no CoSimulation element: it is not a Co-Simulation unit";
inline constexpr const char* kPlantNoModelIdentifier =
    "the unit's CoSimulation element has no modelIdentifier";
inline std::string plantBadAttribute(const std::string& what) {
  return "the unit's modelDescription.xml has an attribute that does not read: " +
         text::escapeBytes(what);
}
// FMI 2.0 reads and writes variables by type and reference, so a Real and an Integer may both have
// reference 1, while two Reals with it could not be told apart.
inline std::string plantDuplicateReference(const std::string& name) {
  return "the unit's variable " + text::quoteWord(text::escapeBytes(name)) +
         " has the valueReference of another variable of its type";
}
inline std::string plantDuplicateName(const std::string& name) {
  return "the unit names two variables " + text::quoteWord(text::escapeBytes(name));
}
inline std::string plantNoBinary(const std::string& path) {
  return "the unit has no library for this host (" + text::escapeBytes(path) + ")";
}
inline std::string plantCannotLoad(const std::string& reason) {
  return "the unit's library cannot be loaded: " + text::escapeBytes(reason);
}
// The functions are looked up by name once the library is loaded, so a lack shows before the first
// cycle and not in the middle of a run.
inline std::string plantMissingFunction(const std::string& function) {
  return "the unit's library lacks " + function + ", which a Co-Simulation unit must export";
}
inline constexpr const char* kPlantInstantiateFailed = "fmi2Instantiate gave no instance";
// Names the FMI 2.0 statuses from 2 upward. The two below, fmi2OK and fmi2Warning, do not stop a
// call from having worked; they would come out as "status 0" and "status 1".
inline std::string plantStatusName(int status) {
  switch (status) {
    case 2:
      return "fmi2Discard";
    case 3:
      return "fmi2Error";
    case 4:
      return "fmi2Fatal";
    case 5:
      return "fmi2Pending";
    default:
      break;
  }
  return "status " + std::to_string(status);
}
inline std::string plantCallFailed(const std::string& function, int status) {
  return function + " returned " + plantStatusName(status);
}
// The unit's last message, after what failed.
inline std::string plantWithMessage(const std::string& text, const std::string& message) {
  // Many units log nothing before they fail; the text then stays as it is, without a dangling
  // colon.
  if (message.empty()) return text;
  return text + ": " + text::escapeBytes(message);
}
// The outermost layer for a failure during the run. Around plantCallFailed and plantWithMessage it
// gives "m.fmu: error: cycle 3: fmi2DoStep returned fmi2Error: no solution".
inline std::string plantAtCycle(const std::string& file, std::uint64_t cycle,
                                const std::string& text) {
  return file + ": error: cycle " + std::to_string(cycle) + ": " + text;
}
// A message the unit logged, on standard error.
inline std::string plantLog(const std::string& instance, const std::string& category,
                            const std::string& message) {
  return "vmmsim: plant " + text::escapeBytes(instance) + " [" + text::escapeBytes(category) +
         "]: " + text::escapeBytes(message) + "\n";
}
// The remedy repeats the unit's own step, so the user can copy it: a cycle time of 0.001 against a
// step of 0.01 ends in "give --cycle-time 0.01".
inline std::string plantStepMismatch(double cycleTime, double unitStep) {
  return "the cycle time " + shortDecimal(cycleTime) + " s is not the unit's step size " +
         shortDecimal(unitStep) +
         " s, and the unit cannot take another (canHandleVariableCommunicationStepSize); give "
         "--cycle-time " +
         shortDecimal(unitStep);
}

// The connections file.
inline constexpr const char* kConnectHeader =
    "the first line must be the header from,to,gain,offset and, if wanted, saturate";
inline constexpr const char* kConnectColumns =
    "a row has from, to, gain, offset and, if its header has it, saturate";
inline std::string connectUnknown(const std::string& name) {
  return "neither the program nor the unit has a variable " +
         text::quoteWord(text::escapeBytes(name));
}
inline std::string connectAmbiguous(const std::string& name, const std::string& candidates) {
  return text::quoteWord(text::escapeBytes(name)) + " is ambiguous: name it as one of " +
         candidates;
}
// A row carries a value across from one side to the other, so it needs exactly one variable of
// each. This text is for a row with two of the program's, the next for a row with two of the
// unit's.
inline constexpr const char* kConnectNoUnit =
    "a row connects the program with the unit: one of from and to is the unit's variable";
inline constexpr const char* kConnectNoProgram =
    "a row connects the program with the unit: one of from and to is the program's variable";
// Direction is judged from the side that receives: in a row from program to unit, the target has
// to be an input of the unit. connectNotUnitOutput is the counterpart for a row the other way.
inline std::string connectNotUnitInput(const std::string& name) {
  return "the unit's variable " + text::quoteWord(text::escapeBytes(name)) +
         " is not an input: the program cannot set it";
}
inline std::string connectNotUnitOutput(const std::string& name) {
  return "the unit's variable " + text::quoteWord(text::escapeBytes(name)) +
         " is not an output: the program cannot read it";
}
// The program computes its outputs anew, so a value set from outside would be lost. In-/outputs
// are accepted because the program reads them too.
inline std::string connectNotProgramInput(const std::string& name) {
  return text::quoteWord(text::escapeBytes(name)) +
         " is an output of the program: the unit can set only its inputs and in-/outputs";
}
inline std::string connectConstant(const std::string& name) {
  return text::quoteWord(text::escapeBytes(name)) +
         " is in the program's constant memory: the unit cannot set it";
}
// FMI 2.0 also has String and Enumeration variables, which a row's gain and offset are not applied
// to here.
inline std::string connectUnitType(const std::string& name) {
  return "the unit's variable " + text::quoteWord(text::escapeBytes(name)) +
         " is neither Real, Integer nor Boolean";
}
// A number scaled by gain and offset has no agreed reading as true or false, so a Boolean takes
// its value from another Boolean.
inline std::string connectIntoBoolean(const std::string& from, const std::string& to) {
  return text::quoteWord(text::escapeBytes(from)) +
         " is not a Boolean and cannot set the Boolean " + text::quoteWord(text::escapeBytes(to));
}
// A target has one source: with two rows, the later would silently win over the earlier. The line
// given is that of the row that came first.
inline std::string connectTwice(const std::string& name, std::uint32_t line) {
  return text::quoteWord(text::escapeBytes(name)) + " is set by the row of line " +
         std::to_string(line) + " already";
}
inline std::string connectNotNumber(const char* column, const std::string& cell) {
  return std::string("the ") + column + " " + text::quoteWord(text::escapeBytes(cell)) +
         " is not a number";
}
// An empty cell is a valid answer beside yes and no, so rows without a need for saturation can
// leave it blank.
inline std::string connectSaturate(const std::string& cell) {
  return "the saturate cell " + text::quoteWord(text::escapeBytes(cell)) +
         " is neither yes, no nor empty";
}
// Arises during the run, not when the file is read, because it depends on the unit's value after
// gain and offset: 4000 with a gain of 10 is 40000, too much for a signed 16-bit variable. The
// line is that of the row, where saturate can be set.
inline std::string connectOutOfRange(const std::string& file, std::uint32_t line,
                                     std::uint64_t cycle, const std::string& name, double value,
                                     const std::string& range) {
  return file + ":" + std::to_string(line) + ": error: cycle " + std::to_string(cycle) + ": " +
         text::escapeBytes(name) + " would be " + shortDecimal(value) + ", outside " + range +
         "; saturate it with yes in the row's saturate column";
}

}  // namespace msg
}  // namespace vmmsim
