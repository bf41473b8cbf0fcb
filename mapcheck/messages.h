/*
 * Gives each kind of finding a code string and supplies the sentences, hints and notes that go
 * with it, along with the texts of the command line. Fixed texts are constants; texts that carry a
 * word, a number or an object are put together by small functions that change no state. Word lists
 * and limits come from the statement tables, so those texts follow a change there. The caller
 * decides which fault exists and must hand in values that agree with each other, since no function
 * here checks them. object() makes the phrase that the duplicate and dictionary messages take as
 * an argument.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "description_file.h"
#include "eds_messages.h"
#include "statement/direction.h"
#include "statement/statement.h"
#include "statement/type_word.h"
#include "text/escape.h"
#include "text/hex_number.h"
#include "text/version.h"

namespace mapcheck {

// The stable code of each kind of diagnostic, as the README lists them.
namespace code {

// The faults bindscan reports, with a word quoted, a column and a hint.
inline constexpr const char* kWrongSyntax = "wrong-syntax";
inline constexpr const char* kUndefinedType = "undefined-type";
inline constexpr const char* kUndefinedDirection = "undefined-direction";
inline constexpr const char* kIndexLength = "index-not-4-digits";
inline constexpr const char* kSubindexRange = "subindex-out-of-range";
inline constexpr const char* kTooManyStatements = "too-many-statements";
// What bindscan lets pass.
inline constexpr const char* kNameNotIdentifier = "name-not-identifier";
inline constexpr const char* kNameIsKeyword = "name-is-keyword";
inline constexpr const char* kDuplicateName = "duplicate-name";
inline constexpr const char* kDuplicateObject = "duplicate-object";
inline constexpr const char* kStatementInComment = "statement-in-comment";
inline constexpr const char* kNameIsTypeWord = "name-is-type-word";
inline constexpr const char* kNameIsMacro = "name-is-macro";
inline constexpr const char* kBomHidesStatement = "bom-hides-statement";
inline constexpr const char* kMappingNotIncluded = "mapping-h-not-included";
inline constexpr const char* kSubindexDecimal = "subindex-decimal";
// Against the object dictionary.
using od::code::kOdAccessMismatch;
using od::code::kOdKindMismatch;
using od::code::kOdNotPdoMappable;
using od::code::kOdUnknownObject;
using od::code::kOdUnknownSubindex;
using od::code::kOdUnmappableType;
using od::code::kOdWidthMismatch;
// The device description itself: those the reader reports, and the size limit.
using od::code::kEdsBadValue;
using od::code::kEdsContinuationLine;
using od::code::kEdsDuplicateSection;
using od::code::kEdsEmptyValue;
using od::code::kEdsHashComment;
using od::code::kEdsMissingKey;
using od::code::kEdsNoObjects;
using od::code::kEdsSyntax;
inline constexpr const char* kEdsTooLarge = "eds-too-large";
// Files that cannot be opened or read.
inline constexpr const char* kFileUnreadable = "file-unreadable";
inline constexpr const char* kLineTooLong = "line-too-long";

}  // namespace code

// Every text mapcheck prints, each a whole sentence or a small function that builds one.
namespace msg {

using text::escapeBytes;
using text::quoteWord;

// The words of a list, each between separator and before the last one lastSeparator.
template <typename Words>
std::string listOf(const Words& words, std::string_view lastSeparator) {
  std::string list;
  for (std::size_t n = 0; n < words.size(); ++n) {
    // The separators bring their own blanks. Three words with " or " give "a, b or c", two give "a
    // or b", one word stands alone, and no words give an empty string.
    if (n > 0) list += n + 1 == words.size() ? lastSeparator : ", ";
    list += words[n];
  }
  return list;
}

// Collects the words in table order, which is the order the hints show. The views own no
// characters and point into the table.
inline std::vector<std::string_view> typeWords() {
  std::vector<std::string_view> words;
  for (const statement::TypeWord& type : statement::kTypeWords) words.push_back(type.word);
  return words;
}

inline std::vector<std::string_view> directionWords() {
  std::vector<std::string_view> words;
  for (const statement::DirectionWords& direction : statement::kDirectionWords) {
    for (const std::string_view word : direction.words) {
      // A direction may leave some of its word slots empty; without this test the hint would show
      // a gap such as "a, , b".
      if (!word.empty()) words.push_back(word);
    }
  }
  return words;
}

// Map statements. A hint says how to mend what the message names.
inline constexpr const char* kHintShape =
    "a map statement reads: map TYPE NAME as DIRECTION 0xINDEX:SUBINDEX";
// Joined at run time from the table, hence a std::string and not a constexpr pointer. Being
// inline, it exists once in the program however many sources include the header.
inline const std::string kHintTypeWords = "the type words are " + listOf(typeWords(), " and ");
inline const std::string kHintDirectionWords =
    "the direction words are " + listOf(directionWords(), " and ");

inline constexpr const char* kSyntaxEmpty = "wrong syntax: the map statement is empty";
// Meant for a word such as "mapping", which bindscan takes for a statement because of its first
// three letters; the hint below tells the user so.
inline std::string syntaxNotKeyword(std::string_view word) {
  return "wrong syntax: " + quoteWord(word) + " begins like the keyword map";
}
inline constexpr const char* kHintNotKeyword =
    "bindscan takes every line that begins with \"map\" or \"Map\" for a map statement; let "
    "other code begin differently";
inline std::string syntaxUpperX(std::string_view word) {
  return "wrong syntax: " + quoteWord(word) + " begins with an upper-case 0X";
}
inline constexpr const char* kHintLowerX = "write 0x with a lower-case x";
// Quotes the whole word and the offending part of it. As digit is a view and not a char, a
// character of several bytes can be shown whole.
inline std::string syntaxIndexDigit(std::string_view word, std::string_view digit) {
  return "wrong syntax: the index in " + quoteWord(word) + " holds " + quoteWord(digit) +
         ", which is no hex digit";
}
inline constexpr const char* kHintIndexDigits =
    "the index is four hex digits behind 0x, such as 0x6040";
inline constexpr const char* kSyntaxGapBeforeColon = "wrong syntax: white space before the colon";
inline constexpr const char* kHintNoGapAtColon =
    "write the address without white space, such as 0x6040:0";
inline std::string syntaxNoSubindex(std::string_view word) {
  return "wrong syntax: " + quoteWord(word) + " has no colon and subindex";
}
inline constexpr const char* kHintSubindex =
    "the subindex follows the index behind a colon, such as 0x6040:0";
inline std::string syntaxHexSubindex(std::string_view subindex) {
  return "wrong syntax: the subindex " + quoteWord(subindex) + " is written in hex";
}
// Both forms of the number come from the caller, and nothing is converted here: "0x10" with 16
// gives "the subindex is decimal: 0x10 is :16". The hex text goes in without quoteWord, so it must
// be plain printable digits.
inline std::string hintDecimalSubindex(std::string_view hex, long value) {
  return "the subindex is decimal: " + std::string(hex) + " is :" + std::to_string(value);
}
inline constexpr const char* kHintSubindexDecimal =
    "the subindex is written in decimal digits only";
// A minus sign is worded as a syntax fault, unlike a number above the limit, for which
// subindexRange has the text.
inline std::string syntaxNegativeSubindex(std::string_view subindex) {
  return "wrong syntax: the subindex " + quoteWord(subindex) + " is negative";
}
inline const std::string kHintSubindexRange =
    "the subindex is a decimal number from 0 to " + std::to_string(statement::kMaxSubindex);
inline std::string syntaxLetterSubindex(std::string_view subindex) {
  return "wrong syntax: the subindex " + quoteWord(subindex) + " is not decimal";
}
inline std::string syntaxBadSubindex(std::string_view subindex) {
  return "wrong syntax: the subindex " + quoteWord(subindex) + " is no number";
}
inline std::string syntaxTrailingText(std::string_view text) {
  return "wrong syntax: text follows the subindex: " + quoteWord(text);
}
inline constexpr const char* kHintNothingAfterSubindex =
    "nothing may follow the subindex on the statement's line, not even a comment";
// Fits a word such as "In0x6040:0", in which the direction and the address have run together.
inline std::string syntaxGlued(std::string_view word) {
  return "wrong syntax: no white space before 0x in " + quoteWord(word);
}
inline constexpr const char* kHintGapBefore0x =
    "separate the direction and 0xINDEX:SUBINDEX by a blank";
inline std::string syntaxNo0x(std::string_view word) {
  return "wrong syntax: the index in " + quoteWord(word) + " does not begin with 0x";
}
inline constexpr const char* kHintIndex0x = "write the index in hex behind 0x, such as 0x6040:0";
inline constexpr const char* kSyntaxNoAddress =
    "wrong syntax: the address 0xINDEX:SUBINDEX is missing at the end";
inline std::string syntaxWrongAs(std::string_view word) {
  return "wrong syntax: " + quoteWord(word) + " is not the keyword as";
}
inline constexpr const char* kHintAs = "write the keyword as 'as' or 'As'";
inline constexpr const char* kSyntaxNoAs = "wrong syntax: the keyword 'as' is missing";
inline constexpr const char* kSyntaxNoDirection =
    "wrong syntax: the direction is missing between 'as' and the address";
inline constexpr const char* kSyntaxNoTypeAndName = "wrong syntax: type and name are missing";
// With a single word before 'as', either the type or the name is missing. This text takes the word
// for the type, syntaxNoType takes it for the name, so the caller has to choose.
inline std::string syntaxNoName(std::string_view type) {
  return "wrong syntax: the name is missing behind the type " + quoteWord(type);
}
inline std::string syntaxNoType(std::string_view name) {
  return "wrong syntax: the type is missing before the name " + quoteWord(name);
}
inline constexpr const char* kSyntaxOther =
    "wrong syntax: the line does not read map TYPE NAME as DIRECTION 0xINDEX:SUBINDEX";

inline std::string undefinedType(std::string_view type) {
  return "undefined type " + quoteWord(type);
}
// White space is significant to the statement's shape: in "map U16  speed as" with two blanks, the
// second one becomes part of the type, which then no longer equals U16.
inline constexpr const char* kHintGapInType =
    "a second white-space character behind the type word shifted into the type; separate the "
    "words by one blank";
// The same shift at the other end: with two blanks between "speed" and "as" in "map U16 speed
// as", the type becomes "U16 speed" and nothing is left for the name.
inline constexpr const char* kHintNameInType =
    "the name is empty: a second white-space character before 'as' shifted the name into the "
    "type; separate the words by one blank";
// The words are alternatives here, so the last two are joined by "or" where kHintTypeWords has
// "and".
inline const std::string kHintTypeOneWord = "the type is one word: " + listOf(typeWords(), " or ");
// For "map speed U16 as", the name is U16, and that is the word to pass, not the undefined type.
inline std::string hintSwapped(std::string_view name) {
  return "type and name are swapped: " + quoteWord(name) + " is a type word";
}
// The argument is the proper spelling to suggest, such as U16 for a source that has u16, and not
// the word found there.
inline std::string hintTypeCase(std::string_view type) {
  return "type words are written exactly so: did you mean " + quoteWord(type) + "?";
}
inline std::string undefinedDirection(std::string_view direction) {
  return "undefined direction " + quoteWord(direction);
}
inline constexpr const char* kHintGapInDirection =
    "a second white-space character before 0x shifted into the direction; separate the words by "
    "one blank";
// In "as In 0x6040:0 0x6041:0" the last address is taken as the address of the statement, and "In
// 0x6040:0" becomes the direction.
inline constexpr const char* kHintSecondAddress =
    "a second address shifted the first one into the direction; one statement maps one object";
// The argument is a finished phrase that may offer more than one spelling, so it is added without
// quotes. It must not be null.
inline std::string hintDirectionCase(const char* words) {
  return std::string("direction words are written exactly so: write ") + words;
}
// Expects the digits without 0x. They may be empty, as in "0x:0", and kHintIndexMissing is the
// hint for that.
inline std::string indexLength(std::string_view index) {
  return "index " + quoteWord(index) + " is not 4 hex digits long";
}
inline constexpr const char* kHintIndexMissing =
    "the index is missing behind 0x; write four hex digits, such as 0x6040";
// Only puts 0x in front: the caller has already padded the digits, so 0x40 in the source needs
// "0040" here.
inline std::string hintIndexPadded(const std::string& index) {
  return "write four hex digits, with leading zeros: 0x" + index;
}
// The counterpart for an index that is too long only by its zeros: for 0x006040 the caller passes
// "6040", already shortened.
inline std::string hintIndexZeros(const std::string& index) {
  return "drop the leading zeros: 0x" + index;
}
// For an index such as 0x16040, which has no leading zeros to drop and so cannot be mended by
// rewriting the same number.
inline constexpr const char* kHintIndexSixteenBits = "an index has 16 bits: four hex digits";
// Takes the subindex as text, so a number too large for an integer type can still be shown as it
// was written.
inline std::string subindexRange(std::string_view subindex) {
  return "subindex " + quoteWord(subindex) + " is not between 0 and " +
         std::to_string(statement::kMaxSubindex);
}
// The count is the place of this statement among those of its direction, not the number of
// statements in excess. The first one past the limit has the count kLimitPerDirection + 1.
inline std::string tooManyStatements(const char* direction, std::int64_t count) {
  return "this is " + std::string(direction) + " statement " + std::to_string(count) +
         ", past the limit of " + std::to_string(statement::kLimitPerDirection) + " per direction";
}
inline const std::string kHintTooMany = "bindscan maps at most " +
                                        std::to_string(statement::kLimitPerDirection) +
                                        " statements of each direction";
inline std::string nameNotIdentifier(std::string_view name) {
  return "name " + quoteWord(name) + " is not a C++ identifier";
}
inline constexpr const char* kHintIdentifier =
    "the generated structure would not match the mapping list; use letters, digits and '_', "
    "and no digit first";
inline std::string nameIsKeyword(std::string_view name) {
  return "name " + quoteWord(name) + " is a C++ keyword";
}
inline constexpr const char* kHintKeyword =
    "the generated header would not compile; choose another name";
// In a C++ structure a member named U16 hides the type U16, so the same structure cannot use that
// word as a type as well. The message therefore names the direction whose structure is meant.
inline std::string nameIsTypeWord(std::string_view name, const char* direction) {
  return "name " + quoteWord(name) + " is a type word that the " + direction +
         " structure uses as a type; the generated header would not compile";
}
// The same clash seen from the type word: the line passed is the one that declares the member, not
// the one the message is about.
inline std::string typeWordIsName(std::string_view type, const char* direction, std::int64_t line) {
  return "type word " + quoteWord(type) + " names a member of the " + direction +
         " structure, declared in line " + std::to_string(line) +
         "; the generated header would not compile";
}
// This text and memberNamedHere word a note at the other side of the clash, so that the user sees
// both places.
inline std::string typeUsedHere(std::string_view type) {
  return quoteWord(type) + " is used as a type here";
}
inline std::string memberNamedHere(std::string_view type) {
  return quoteWord(type) + " names a member here";
}
inline constexpr const char* kHintOtherName =
    "choose a name that is no type word, such as a word of what the object means";
inline std::string nameIsMacro(std::string_view name) {
  return "name " + quoteWord(name) +
         " is a macro that <stdint.h> defines; the generated header "
         "would not compile";
}
// With INT8_MAX as a name, the compiler would meet a number where the member's name belongs.
inline constexpr const char* kHintMacro =
    "the preprocessor replaces the name by its value in the generated structure; choose another "
    "name";
inline constexpr const char* kBomHidesStatement =
    "a UTF-8 byte order mark stands before the map statement and hides it from bindscan: the "
    "statement is not mapped, and the compiler fails on it";
// The mark stands only at the very start of a file, so any other first line takes the harm and the
// statement begins its own line again.
inline constexpr const char* kHintBom =
    "save the file without a byte order mark (as UTF-8 without BOM), or let another line come "
    "first";
inline constexpr const char* kMappingNotIncluded =
    "the source has map statements but never includes \"mapping.h\"; the compiler will not know "
    "In, Out and InOut";
inline constexpr const char* kHintIncludeMapping =
    "add #include \"mapping.h\" near the top of the source";
// The first argument is the spelling in the source and the second its decimal value: "10" goes
// with 10, whose hex digits are 0A. The value must not be negative, because the cast to unsigned
// would turn it into a huge number.
inline std::string subindexDecimal(std::string_view digits, long value) {
  return "the subindex " + quoteWord(digits) + " is read as decimal " + std::to_string(value) +
         ", which is " + text::hexNumber(static_cast<unsigned>(value), 2) + " in hex";
}
// The line is that of the earlier statement. The direction belongs in the text because the names
// are members of one structure for each direction.
inline std::string duplicateName(std::string_view name, const char* direction, std::int64_t line) {
  return "name " + quoteWord(name) + " is already used by the " + direction +
         " statement in line " + std::to_string(line) + "; the generated header would not compile";
}
inline std::string firstUse(std::string_view name) {
  return quoteWord(name) + " is first used here";
}
// Builds the phrase for the parameters called object further down. Inside those functions the
// parameter hides this function, so the phrase has to be made before the call.
inline std::string object(unsigned index, std::int32_t subindex) {
  return text::hexNumber(index, 4) + " subindex " + std::to_string(subindex);
}
inline std::string duplicateObject(const std::string& object, std::int64_t line) {
  return "object " + object + " is already mapped in line " + std::to_string(line);
}
// Both nouns follow a fixed "an", so they must begin with a vowel sound, as input and output do.
// The line belongs to the first of the two mappings, while "here" is the second.
inline std::string inputAndOutput(const std::string& object, const char* first, const char* second,
                                  std::int64_t line) {
  return "object " + object + " is mapped as an " + first + " in line " + std::to_string(line) +
         " and as an " + second + " here; map it once as inout";
}
inline constexpr const char* kFirstMapped = "the object is first mapped here";
inline constexpr const char* kInBlockComment =
    "the map statement lies inside a /* */ comment, and bindscan maps it all the same";
// A backslash at the end of a line joins the next line to it before comments are recognized. A //
// comment thus reaches a statement that looks like a line of its own.
inline constexpr const char* kInLineComment =
    "the map statement lies inside a // comment continued by a backslash, and bindscan maps it "
    "all the same";
// A raw string runs over several lines without any backslash, so it has a text apart from the
// continued literal below.
inline constexpr const char* kInRawString =
    "the map statement lies inside a raw string literal, and bindscan maps it all the same and "
    "changes the string in the build copy";
inline constexpr const char* kInLiteral =
    "the map statement lies inside a literal continued by a backslash, and bindscan maps it all "
    "the same";
inline constexpr const char* kCommentOpens = "the comment opens here";
inline constexpr const char* kLiteralOpens = "the literal opens here";
// This text and the three after it are worded for the place where the comment or literal opens,
// and "this line" in them is the line of another finding. The texts above speak of the statement
// itself.
inline constexpr const char* kLineInBlockComment =
    "this line lies inside the /* */ comment that opens here";
inline constexpr const char* kLineInLineComment =
    "this line lies inside the // comment, continued by a backslash, that opens here";
inline constexpr const char* kLineInRawString =
    "this line lies inside the raw string literal that opens here";
inline constexpr const char* kLineInLiteral =
    "this line lies inside the literal, continued by a backslash, that opens here";

// The object dictionary.
inline std::string odUnknownObject(unsigned index) {
  return "object " + text::hexNumber(index, 4) + " is not in the device description";
}
inline std::string odUnknownSubindex(unsigned index, std::int32_t subindex) {
  return "object " + text::hexNumber(index, 4) + " has no subindex " + std::to_string(subindex);
}
// The value is the source's digits read as hex: for ":10" the caller passes 16, and the text asks
// "did you mean :16?".
inline std::string odDecimalSubindex(long hexValue) {
  return "the subindex is decimal; did you mean :" + std::to_string(hexValue) + "?";
}
// The first width belongs to the type word in the statement, the second to the object. Swapping
// the two would still compile, since both are plain int, but would turn the message round.
inline std::string odWidth(std::string_view type, int width, const std::string& object,
                           const std::string& dataType, int dataWidth) {
  return quoteWord(type) + " is " + std::to_string(width) + " bits wide, but object " + object +
         " is " + dataType + ", " + std::to_string(dataWidth) + " bits";
}
// Takes the width of the object, not that of the type word. The default stands for 64 bits, and
// another width, such as 24, would get the same advice, so pass only widths that a type word has.
// The words are spelled out here and do not follow kTypeWords.
inline std::string hintWidth(int width) {
  switch (width) {
    case 8:
      return "map it as U08 or S08";
    case 16:
      return "map it as U16 or S16";
    case 32:
      return "map it as U32, S32, UINT or INT";
    default:
      return "map it as U64 or S64";
  }
}
inline std::string odUnmappable(const std::string& object, const std::string& dataType) {
  return "object " + object + " is " + dataType + ", which no type word can map";
}
// This text and the next two tell apart objects of another kind than the type word: signed,
// unsigned, or no integer at all. Width has its own text in odWidth.
inline std::string odUnsigned(std::string_view type, const std::string& object,
                              const std::string& dataType) {
  return quoteWord(type) + " is unsigned, but object " + object + " is " + dataType;
}
inline std::string odSigned(std::string_view type, const std::string& object,
                            const std::string& dataType) {
  return quoteWord(type) + " is signed, but object " + object + " is " + dataType;
}
inline std::string odNotInteger(std::string_view type, const std::string& object,
                                const std::string& dataType) {
  return quoteWord(type) + " is an integer type, but object " + object + " is " + dataType;
}
inline std::string hintKind(const char* typeWord) { return std::string("map it as ") + typeWord; }
// An integer variable receives the bit pattern unconverted: 1.0 in a 32-bit IEEE 754 number reads
// as 1065353216.
inline constexpr const char* kHintReal =
    "the variable holds the bits of a floating-point number, not its value";
inline constexpr const char* kHintBoolean = "the object holds 0 for false and 1 for true";
// The direction again follows a fixed "an", and needs is the kind of access that comes before the
// word "access". Neither pointer may be null; access is the AccessType to show from the
// description.
inline std::string odAccess(const char* direction, const char* needs, const std::string& object,
                            const std::string& access) {
  return std::string("an ") + direction + " needs " + needs + " access, but object " + object +
         " has AccessType " + access;
}
// A missing key and an explicit 0 both leave the object unmappable, but the user mends them
// differently, so the text says which one it is.
inline std::string odNotPdoMappable(const std::string& object, bool keyMissing) {
  return "object " + object + " cannot be mapped into a PDO (" +
         (keyMissing ? "no PDOMapping key" : "PDOMapping=0") + ")";
}
inline std::string odFaultyObject(const std::string& object) {
  return "object " + object + " has a fault in the device description";
}
// The name is quoted, being free text, while the data type and the access stand as plain words.
inline std::string odEntry(const std::string& name, const std::string& dataType,
                           const std::string& access) {
  return quoteWord(name) + ": DataType " + dataType + ", AccessType " + access;
}
// The last argument is a ready phrase that must read well after "with"; no noun is added to it
// here.
inline std::string odObject(const std::string& name, const char* kind,
                            const std::string& subindexes) {
  return quoteWord(name) + ", " + kind + " with " + subindexes;
}

// The device description.
inline std::string edsFindingsLeftOut(std::size_t count, const std::string& code) {
  // The count covers only the findings held back, not those already shown, as the word "more"
  // says.
  return std::to_string(count) + " more [" + code + "] findings not shown";
}
// The reason comes from the description reader, so that the size limit is worded in one place.
inline std::string edsTooLarge() { return "the file " + od::msg::tooLargeReason(); }

// The command line.
inline constexpr const char* kVersion = "mapcheck " VMM_TOOLS_VERSION;
inline constexpr const char* kDescription =
    "Checks the map statements of VMM user programs, optionally against the object dictionary of "
    "the drive, and reports every fault as FILE:LINE:COL diagnostics. Writes no file.";
inline constexpr const char* kHelpHelp = "Print this help and end";
inline constexpr const char* kVersionHelp = "Print the version and end";
inline constexpr const char* kEdsHelp =
    "Check each statement against this device description (EDS or DCF)";
inline constexpr const char* kFormatHelp = "Diagnostics as gcc (the default), msvc or json";
inline constexpr const char* kWerrorHelp = "End with 1 on warnings too";
inline constexpr const char* kSourceHelp = "User program sources, each checked on its own";
inline constexpr const char* kHelpFooter =
    "Exit codes: 0 no errors; 1 errors, or warnings with --werror; 2 usage errors and files that "
    "cannot be opened or read.";
inline constexpr const char* kEdsEmpty = "the file name is empty";
inline constexpr const char* kOutOfMemory = "out of memory";
// The three format names are written out here and again in kFormatHelp; a new format has to be
// added to both.
inline std::string unknownFormat(const std::string& value) {
  return quoteWord(value) + " is none of gcc, msvc and json";
}
// Unlike the bare messages above, this is the complete text, with the program's name in front and
// a line break at the end. The argument goes in as it is, so the caller quotes what needs quoting.
inline std::string usageError(const std::string& what) {
  return "mapcheck: " + what + "\nRun 'mapcheck --help' for the usage.\n";
}

// Files.
inline constexpr const char* kCannotOpen = "the file cannot be opened";
inline constexpr const char* kCannotRead = "the file cannot be read";
inline constexpr const char* kCannotReadOutOfMemory = "the file cannot be read: out of memory";
// The limit is in bytes, and the shift by 20 divides it by 1048576: 16777216 shows as 16 MiB. The
// remainder is dropped, so the text is exact only for whole MiB, and a limit below one would show
// as 0.
inline std::string lineTooLong(std::size_t limit) {
  return "the line is longer than " + std::to_string(limit >> 20) +
         " MiB, and the file is not read further; a source line is far shorter";
}

}  // namespace msg

}  // namespace mapcheck
