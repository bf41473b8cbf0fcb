#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace statement {

// A half-open byte range [begin, end) of a line.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;

  bool operator==(const Span& other) const { return begin == other.begin && end == other.end; }
};

// The seven groups of the full statement pattern as ranges of the line.
struct StatementSpans {
  Span keyword;
  Span type;
  Span name;
  Span as;
  Span direction;
  Span index;
  Span subindex;
};

// The places that decide how the full statement pattern matches a line: everything else follows
// from them by walking the white-space runs around them.
struct StatementFrame {
  std::size_t keyword = 0;   // "map" or "Map", behind the leading white space
  std::size_t typeEnd = 0;   // the white-space character that ends the type text
  std::size_t as = 0;        // the last "as" or "As" that can be the second keyword
  std::size_t hexBegin = 0;  // the first character behind "0x"
  std::size_t colon = 0;     // the last ":" of the line
};

// Whether the regular expression engine counts the byte as `[[:s:]]`.
bool isPatternWhiteSpace(char c);

// The check in front of the regular expression: finds the frame when the whole line matches the
// full statement pattern, and nothing when it does not. Linear in the line.
std::optional<StatementFrame> findStatementFrame(std::string_view line);

// The groups that Perl's backtracking rules give for a line with the frame found above: every
// greedy element takes the longest length from which the rest of the pattern can still match.
// Linear in the line.
StatementSpans splitStatement(std::string_view line, const StatementFrame& frame);

// The coarse pattern, exactly: optional white space, then "Map" or "map".
bool beginsWithKeyword(std::string_view line);

}  // namespace statement
