/*
 * Decides whether a line is a map statement and splits it into its seven texts. The frame search
 * comes first and can turn a line down by itself. A short line with little white space then goes
 * to the regular expression; a longer one, or one on which the engine gives up, is split by the
 * linear routine from the frame already found. Both ways must split a line alike, or its length
 * would change the result.
 */
#include "statement_pattern.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <exception>
#include <optional>

#include "statement_match.h"

const char* const kCoarsePattern = "^[[:s:]]*(Map|map).*$";
const char* const kStatementPattern =
    "^[[:s:]]*(Map|map)[[:s:]]+(.*)[[:s:]]+(.*)[[:s:]]+(As|as)[[:s:]]+(.*)[[:s:]]+0x([0-9a-fA-F]*):"
    "([0-9]*)$";

namespace {

// Up to here the engine's backtracking stays small; longer lines, or lines with more white space
// to try, take the linear routine.
constexpr std::size_t kRegexMaxLength = 256;
constexpr std::ptrdiff_t kRegexMaxWhiteSpace = 16;

// Compiled on the first call and kept, since building the expression for every line would be
// costly.
const boost::regex& statementRegex() {
  static const boost::regex pattern(kStatementPattern);
  return pattern;
}

bool suitsRegex(const std::string& line) {
  return line.size() <= kRegexMaxLength &&
         std::count_if(line.begin(), line.end(), isPatternWhiteSpace) <= kRegexMaxWhiteSpace;
}

// Nothing when the engine gives up.
std::optional<bool> matchWithRegex(const std::string& line, StatementGroups* groups) {
  boost::smatch match;
  try {
    // False is a real answer, no match; an exception, which Boost throws when a match grows too
    // complex, becomes nullopt instead.
    if (!boost::regex_match(line, match, statementRegex())) return false;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The numbers follow the parentheses in kStatementPattern; a group added there shifts them.
  groups->keyword = match[1].str();
  groups->type = match[2].str();
  groups->name = match[3].str();
  groups->as = match[4].str();
  groups->direction = match[5].str();
  groups->index = match[6].str();
  groups->subindex = match[7].str();
  return true;
}

// The end is exclusive: a span from 4 to 7 gives three characters.
std::string textOf(const std::string& line, Span span) {
  return line.substr(span.begin, span.end - span.begin);
}

}  // namespace

bool isCandidateLine(const std::string& line) { return beginsWithKeyword(line); }

bool matchStatement(const std::string& line, StatementGroups* groups) {
  const std::optional<StatementFrame> frame = findStatementFrame(line);
  if (!frame) return false;
  if (suitsRegex(line)) {
    // Tests whether there is an answer, not whether it is true: a plain false is returned as well.
    if (const std::optional<bool> matched = matchWithRegex(line, groups)) return *matched;
  }
  const StatementSpans spans = splitStatement(line, *frame);
  groups->keyword = textOf(line, spans.keyword);
  groups->type = textOf(line, spans.type);
  groups->name = textOf(line, spans.name);
  groups->as = textOf(line, spans.as);
  groups->direction = textOf(line, spans.direction);
  groups->index = textOf(line, spans.index);
  groups->subindex = textOf(line, spans.subindex);
  return true;
}
