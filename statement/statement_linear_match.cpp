#include "statement/statement_linear_match.h"

#include <array>
#include <boost/regex.hpp>
#include <string>

#include "text/hex_digit.h"

// The full statement pattern is a chain of greedy elements without back references:
//
//   ^ S* K S+ (.*) S+ (.*) S+ A S+ (.*) S+ 0x H* : D* $
//
// (S white space, K "Map"/"map", A "As"/"as", H hex digit, D decimal digit; `.` takes every
// byte). The backtracking engine's first match takes, at each element, the longest length from
// which the rest can still match. Here every "can the rest match from position i" table is decided
// by one position, the rightmost from which the rest can match, so each table shrinks to that
// position, found right to left:
//
// - The tail is fixed: D* must reach the end, so ":" is the last byte that is no digit; H*
//   must reach that colon, and 'x' is no hex digit, so "0x" stands right before the hex run,
//   with a white-space byte right before it.
// - The direction text always ends at that white-space byte, so any "as" with white space on
//   both sides and one more byte before that gap can be the second keyword; the rightmost one
//   leaves the most room on its left and so is the one taken.
// - Likewise the type text ends at the rightmost white space that leaves one byte for the name
//   gap in front of the "as"'s own white space.
// - Each S+ between them then takes as much of its run as still leaves those positions
//   reachable.

namespace statement {

namespace {

using ByteSet = std::array<bool, 256>;

// Asked of the engine itself, so that the routine agrees with it on every byte under whatever
// character classes the host's traits give.
const ByteSet& whiteSpaceSet() {
  static const ByteSet set = [] {
    ByteSet bytes{};
    const boost::regex whiteSpace("[[:s:]]");
    for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
      bytes[byte] = boost::regex_match(std::string(1, static_cast<char>(byte)), whiteSpace);
    }
    return bytes;
  }();
  return set;
}

bool isIn(const ByteSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return text::hexDigitValue(c).has_value(); }

// "Map" or "map" at the position.
bool isKeywordAt(std::string_view line, std::size_t at) {
  return at + 3 <= line.size() && (line[at] == 'M' || line[at] == 'm') && line[at + 1] == 'a' &&
         line[at + 2] == 'p';
}

// The end of the white-space run that begins at the position, but no further than the limit.
std::size_t runEnd(std::string_view line, std::size_t at, std::size_t limit,
                   const ByteSet& whiteSpace) {
  while (at < limit && isIn(whiteSpace, line[at])) ++at;
  return at;
}

std::size_t leadingWhiteSpace(std::string_view line, const ByteSet& whiteSpace) {
  return runEnd(line, 0, line.size(), whiteSpace);
}

}  // namespace

bool isPatternWhiteSpace(char c) { return isIn(whiteSpaceSet(), c); }

bool beginsWithKeyword(std::string_view line) {
  return isKeywordAt(line, leadingWhiteSpace(line, whiteSpaceSet()));
}

std::optional<StatementFrame> findStatementFrame(std::string_view line) {
  const ByteSet& whiteSpace = whiteSpaceSet();
  StatementFrame frame;

  frame.keyword = leadingWhiteSpace(line, whiteSpace);
  if (!isKeywordAt(line, frame.keyword)) return std::nullopt;
  const std::size_t afterKeyword = frame.keyword + 3;

  std::size_t digits = line.size();
  while (digits > 0 && isDigit(line[digits - 1])) --digits;
  if (digits == 0 || line[digits - 1] != ':') return std::nullopt;
  frame.colon = digits - 1;

  frame.hexBegin = frame.colon;
  while (frame.hexBegin > 0 && isHexDigit(line[frame.hexBegin - 1])) --frame.hexBegin;
  if (frame.hexBegin < 3 || line[frame.hexBegin - 1] != 'x' || line[frame.hexBegin - 2] != '0' ||
      !isIn(whiteSpace, line[frame.hexBegin - 3])) {
    return std::nullopt;
  }
  const std::size_t tailGap = frame.hexBegin - 3;

  // The shortest middle: one white-space byte for each of the five gaps, and "as".
  if (afterKeyword + 6 > tailGap) return std::nullopt;
  if (!isIn(whiteSpace, line[afterKeyword])) return std::nullopt;

  // The rightmost "as" with white space on both sides and room for the direction gap.
  bool found = false;
  for (std::size_t as = tailGap - 3; as >= afterKeyword + 3; --as) {
    if ((line[as] == 'a' || line[as] == 'A') && line[as + 1] == 's' &&
        isIn(whiteSpace, line[as - 1]) && isIn(whiteSpace, line[as + 2])) {
      frame.as = as;
      found = true;
      break;
    }
  }
  if (!found) return std::nullopt;

  // The rightmost white space that leaves one byte before the "as"'s own gap.
  for (std::size_t at = frame.as - 2; at >= afterKeyword + 1; --at) {
    if (isIn(whiteSpace, line[at])) {
      frame.typeEnd = at;
      return frame;
    }
  }
  return std::nullopt;
}

StatementSpans splitStatement(std::string_view line, const StatementFrame& frame) {
  const ByteSet& whiteSpace = whiteSpaceSet();
  const std::size_t afterKeyword = frame.keyword + 3;
  const std::size_t nameEnd = frame.as - 1;
  const std::size_t directionEnd = frame.hexBegin - 3;

  StatementSpans spans;
  spans.keyword = {frame.keyword, afterKeyword};
  spans.type = {runEnd(line, afterKeyword, frame.typeEnd, whiteSpace), frame.typeEnd};
  spans.name = {runEnd(line, frame.typeEnd, nameEnd, whiteSpace), nameEnd};
  spans.as = {frame.as, frame.as + 2};
  spans.direction = {runEnd(line, frame.as + 2, directionEnd, whiteSpace), directionEnd};
  spans.index = {frame.hexBegin, frame.colon};
  spans.subindex = {frame.colon + 1, line.size()};
  return spans;
}

}  // namespace statement
