/*
 * Turns a map statement that cannot be used as written into a message and a hint that point at the
 * offending part. For a line the statement pattern rejects, the code splits it into words, looks
 * for the address from the back, and then judges from there towards the front: the address first,
 * then "as", then what stands between them and the keyword. The first fault found ends the search.
 * The remaining hint functions each take the pieces of a statement already split and test the more
 * specific mistakes before falling back to a general hint. Nothing is kept between calls.
 */
#include "statement_hint.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "mapcheck/messages.h"
#include "statement/type_word.h"
#include "text/hex_digit.h"
#include "text/lower_case.h"

namespace mapcheck {

namespace {

// The white space of the statement pattern, for lines of ASCII: the hints only point the way, the
// verdict comes from bindscan's parser.
bool isGap(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text is a view into the line, so a word must not outlive the line it was cut from.
struct Word {
  std::size_t offset;
  std::string_view text;
};

std::vector<Word> wordsOf(std::string_view line) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isGap(line[at])) ++at;
    const std::size_t begin = at;
    while (at < line.size() && !isGap(line[at])) ++at;
    // At trailing gaps begin equals at, so no empty word is stored; callers read text[0] of a word
    // relying on this.
    if (at > begin) words.push_back({begin, line.substr(begin, at - begin)});
  }
  return words;
}

bool isHexDigit(char c) { return text::hexDigitValue(c).has_value(); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithZeroX(std::string_view word) {
  return word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
}

bool hasGap(std::string_view text) {
  for (const char c : text) {
    if (isGap(c)) return true;
  }
  return false;
}

bool isTypeWord(std::string_view word) { return statement::widthOfTypeWord(word) != 0; }

// The value of hex digits, or -1 when there are none, others, or more than a byte holds.
long hexByteValue(std::string_view digits) {
  // The length counts leading zeros too: "1A" gives 26, but "010" gives -1 although its value
  // would fit a byte.
  if (digits.size() > 2) return -1;
  const std::optional<std::uint64_t> value = text::digitsValue(digits, 16, 0xFF);
  return value ? static_cast<long>(*value) : -1;
}

// The word at address must start with 0x or 0X, as its first two bytes are read and skipped
// unchecked. found becomes false only when no fault turned up here, and the caller then goes on to
// the words in front.
SyntaxFinding diagnoseAddress(std::string_view line, const std::vector<Word>& words,
                              std::size_t address, bool* found) {
  *found = true;
  const Word& word = words[address];
  if (word.text[1] == 'X') return {word.offset + 1, msg::syntaxUpperX(word.text), msg::kHintLowerX};
  const std::string_view body = word.text.substr(2);
  const std::size_t colon = body.find(':');
  // Without a colon, find returns npos and substr takes the whole body, so the digits are checked
  // before the missing subindex is reported. The length of the index is not judged here.
  const std::string_view index = body.substr(0, colon);
  for (std::size_t at = 0; at < index.size(); ++at) {
    if (!isHexDigit(index[at])) {
      return {word.offset + 2 + at, msg::syntaxIndexDigit(word.text, index.substr(at, 1)),
              msg::kHintIndexDigits};
    }
  }
  if (colon == std::string_view::npos) {
    if (address + 1 < words.size() && words[address + 1].text[0] == ':') {
      return {words[address + 1].offset, msg::kSyntaxGapBeforeColon, msg::kHintNoGapAtColon};
    }
    return {word.offset, msg::syntaxNoSubindex(word.text), msg::kHintSubindex};
  }
  const std::string_view subindex = body.substr(colon + 1);
  // The 2 skips "0x" and the 1 the colon: for "0x6040:1A" at offset 19 the subindex starts at 19 +
  // 2 + 4 + 1 = 26.
  const std::size_t subindexOffset = word.offset + 2 + colon + 1;
  std::size_t digits = 0;
  while (digits < subindex.size() && isDigit(subindex[digits])) ++digits;
  if (digits < subindex.size()) {
    // Tested before the plain digits, since the leading 0 of "0x10" counts as one digit and the
    // rest would otherwise be reported as trailing text. "0x10" leads to a hint with the decimal
    // value 16.
    if (startsWithZeroX(subindex)) {
      const long value = hexByteValue(subindex.substr(2));
      return {subindexOffset, msg::syntaxHexSubindex(subindex),
              value >= 0 ? msg::hintDecimalSubindex(subindex, value) : msg::kHintSubindexDecimal};
    }
    if (subindex[0] == '-') {
      return {subindexOffset, msg::syntaxNegativeSubindex(subindex), msg::kHintSubindexRange};
    }
    // A subindex such as "1A" reads as hex and gets a hint with 26. "10;" does not, so it falls
    // through to the next test, which points at the ";".
    const long value = hexByteValue(subindex);
    if (value >= 0) {
      return {subindexOffset, msg::syntaxLetterSubindex(subindex),
              msg::hintDecimalSubindex("0x" + std::string(subindex), value)};
    }
    if (digits > 0) {
      const std::size_t rest = subindexOffset + digits;
      return {rest, msg::syntaxTrailingText(line.substr(rest)), msg::kHintNothingAfterSubindex};
    }
    return {subindexOffset, msg::syntaxBadSubindex(subindex), msg::kHintSubindexDecimal};
  }
  if (address + 1 < words.size()) {
    const std::size_t rest = words[address + 1].offset;
    return {rest, msg::syntaxTrailingText(line.substr(rest)), msg::kHintNothingAfterSubindex};
  }
  *found = false;
  return {};
}

}  // namespace

SyntaxFinding diagnoseWrongSyntax(std::string_view line) {
  // This also keeps line[3] below within the line.
  if (line.size() <= 3) return {0, msg::kSyntaxEmpty, msg::kHintShape};
  const std::vector<Word> words = wordsOf(line);
  if (!isGap(line[3])) {
    return {0, msg::syntaxNotKeyword(words[0].text), msg::kHintNotKeyword};
  }

  std::size_t address = 0;
  // Runs from the back so that the last word with 0x is taken as the address. Word 0 is the
  // keyword and is left out, which lets 0 stand for "none found".
  for (std::size_t i = words.size() - 1; i >= 1; --i) {
    if (startsWithZeroX(words[i].text)) {
      address = i;
      break;
    }
  }
  if (address == 0) {
    const Word& last = words.back();
    const std::string lower = text::lowerCase(last.text);
    if (words.size() > 1 && lower.find("0x") != std::string::npos) {
      return {last.offset, msg::syntaxGlued(last.text), msg::kHintGapBefore0x};
    }
    if (words.size() > 1 && last.text.find(':') != std::string_view::npos) {
      return {last.offset, msg::syntaxNo0x(last.text), msg::kHintIndex0x};
    }
    // The offset is one past the last byte, where the address would have to follow.
    return {line.size(), msg::kSyntaxNoAddress, msg::kHintShape};
  }

  bool found = false;
  SyntaxFinding finding = diagnoseAddress(line, words, address, &found);
  if (found) return finding;

  std::size_t as = 0;
  // The "as" nearest to the address wins, so an earlier word "as" is left to the type and name
  // part.
  for (std::size_t i = address - 1; i >= 1; --i) {
    if (words[i].text == "as" || words[i].text == "As") {
      as = i;
      break;
    }
  }
  if (as == 0) {
    // Reached only when neither "as" nor "As" was found, so a match here is another spelling such
    // as "AS".
    for (std::size_t i = 1; i < address; ++i) {
      if (text::lowerCase(words[i].text) == "as") {
        return {words[i].offset, msg::syntaxWrongAs(words[i].text), msg::kHintAs};
      }
    }
    return {words[address - 1].offset, msg::kSyntaxNoAs, msg::kHintShape};
  }
  if (as + 1 == address) {
    return {words[address].offset, msg::kSyntaxNoDirection, msg::kHintDirectionWords};
  }
  if (as == 1) return {words[1].offset, msg::kSyntaxNoTypeAndName, msg::kHintShape};
  // One word stands between the keyword and "as"; whether it is a type word decides if the name or
  // the type is reported missing.
  if (as == 2) {
    if (isTypeWord(words[1].text)) {
      return {words[2].offset, msg::syntaxNoName(words[1].text), msg::kHintShape};
    }
    return {words[1].offset, msg::syntaxNoType(words[1].text), msg::kHintTypeWords};
  }
  return {0, msg::kSyntaxOther, msg::kHintShape};
}

std::string undefinedTypeHint(std::string_view typeText, std::string_view nameText) {
  // Must come before the hasGap test, which would also match a gap at the end and give the less
  // exact hint.
  if (!typeText.empty() && isGap(typeText.back())) return msg::kHintGapInType;
  if (nameText.empty()) return msg::kHintNameInType;
  if (hasGap(typeText)) return msg::kHintTypeOneWord;
  if (isTypeWord(nameText)) return msg::hintSwapped(nameText);
  const std::string lower = text::lowerCase(typeText);
  for (const statement::TypeWord& type : statement::kTypeWords) {
    if (lower == text::lowerCase(type.word)) return msg::hintTypeCase(type.word);
  }
  // The loop compares whole words, so a short form without the zero needs its own case: "u8" leads
  // to "U08".
  if (lower == "u8" || lower == "s8") {
    return msg::hintTypeCase(lower == "u8" ? "U08" : "S08");
  }
  return msg::kHintTypeWords;
}

std::string undefinedDirectionHint(std::string_view directionText) {
  if (!directionText.empty() && isGap(directionText.back())) return msg::kHintGapInDirection;
  if (hasGap(directionText)) {
    // An "0x" inside a direction of several words means an address was taken into it, as the last
    // one on the line is split off separately.
    return text::lowerCase(directionText).find("0x") != std::string::npos
               ? msg::kHintSecondAddress
               : msg::kHintDirectionWords;
  }
  const std::string lower = text::lowerCase(directionText);
  if (lower == "input") return msg::hintDirectionCase("'input' or 'Input'");
  if (lower == "output") return msg::hintDirectionCase("'output' or 'Output'");
  if (lower == "inout") return msg::hintDirectionCase("'inout', 'Inout' or 'InOut'");
  return msg::kHintDirectionWords;
}

std::string indexLengthHint(std::string_view indexText) {
  if (indexText.empty()) return msg::kHintIndexMissing;
  // Padding in front keeps the value: "604" becomes "0604".
  if (indexText.size() < 4) {
    return msg::hintIndexPadded(std::string(4 - indexText.size(), '0') + std::string(indexText));
  }
  std::size_t zeros = 0;
  while (zeros < indexText.size() && indexText[zeros] == '0') ++zeros;
  // Only surplus leading zeros may be dropped. "006040" has two, which leaves four digits, so the
  // hint offers "6040"; "16040" keeps five and cannot fit sixteen bits.
  if (indexText.size() - zeros <= 4) {
    return msg::hintIndexZeros(std::string(indexText.substr(indexText.size() - 4)));
  }
  return msg::kHintIndexSixteenBits;
}

std::string subindexRangeHint(std::string_view) { return msg::kHintSubindexRange; }

}  // namespace mapcheck
