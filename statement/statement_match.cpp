/*
 * Decides whether a line is a map statement and where its seven parts stand. matchStatement looks
 * for the frame first, and without one the line is refused. With a frame, a short line is split by
 * Boost.Regex, and a line over either limit, or one the engine gives up on, by splitStatement.
 * Both ways must give the same ranges, since the caller cannot tell which one ran.
 */
#include "statement/statement_match.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <exception>
#include <optional>

namespace statement {

const char* const kCoarsePattern = "^[[:s:]]*(Map|map).*$";
const char* const kStatementPattern =
    "^[[:s:]]*(Map|map)[[:s:]]+(.*)[[:s:]]+(.*)[[:s:]]+(As|as)[[:s:]]+(.*)[[:s:]]+0x([0-9a-fA-F]*):"
    "([0-9]*)$";

namespace {

// Up to here the engine's backtracking stays small; longer lines, or lines with more white space
// to try, take the linear routine.
constexpr std::size_t kRegexMaxLength = 256;
constexpr std::ptrdiff_t kRegexMaxWhiteSpace = 16;

const boost::regex& statementRegex() {
  static const boost::regex pattern(kStatementPattern);
  return pattern;
}

// Both limits are inclusive: 256 bytes with 16 of them white space still go to the engine.
bool suitsRegex(std::string_view line) {
  return line.size() <= kRegexMaxLength &&
         std::count_if(line.begin(), line.end(), isPatternWhiteSpace) <= kRegexMaxWhiteSpace;
}

Span spanOf(const boost::cmatch& match, std::size_t group) {
  const auto begin = static_cast<std::size_t>(match.position(group));
  return {begin, begin + static_cast<std::size_t>(match.length(static_cast<int>(group)))};
}

enum class RegexVerdict { matched, unmatched, gaveUp };

RegexVerdict matchWithRegex(std::string_view line, StatementSpans* spans) {
  // Refers into the line's bytes, so only offsets computed from it leave this function.
  boost::cmatch match;
  try {
    if (!boost::regex_match(line.data(), line.data() + line.size(), match, statementRegex())) {
      return RegexVerdict::unmatched;
    }
  } catch (const std::exception&) {
    // Boost.Regex throws when a line exhausts its backtracking budget or its stack.
    return RegexVerdict::gaveUp;
  }
  *spans = {spanOf(match, 1), spanOf(match, 2), spanOf(match, 3), spanOf(match, 4),
            spanOf(match, 5), spanOf(match, 6), spanOf(match, 7)};
  return RegexVerdict::matched;
}

}  // namespace

bool isCandidateLine(std::string_view trimmedLine) { return beginsWithKeyword(trimmedLine); }

bool matchStatement(std::string_view line, StatementSpans* spans) {
  const std::optional<StatementFrame> frame = findStatementFrame(line);
  if (!frame) return false;
  if (suitsRegex(line)) {
    const RegexVerdict verdict = matchWithRegex(line, spans);
    // Only gaveUp falls through to the linear split. spans is still untouched then, as
    // matchWithRegex writes it on a match alone.
    if (verdict != RegexVerdict::gaveUp) return verdict == RegexVerdict::matched;
  }
  *spans = splitStatement(line, *frame);
  return true;
}

}  // namespace statement
