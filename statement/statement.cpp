/*
 * Turns one trimmed line into a ParsedStatement. matchStatement finds the ranges of the parts, and
 * each part is kept both as text and as its place in the untrimmed line, for fault reports. A line
 * that does not match returns early with a single wrongSyntax fault. A matching line goes through
 * all the checks and can gather up to four faults, in the order type, direction, index, subindex.
 */
#include "statement/statement.h"

#include <limits>

#include "statement/statement_match.h"
#include "statement/type_word.h"

namespace statement {

namespace {

// Shifts a range of the trimmed line back to the original: with 2 bytes trimmed in front, [4, 7)
// becomes offset 6, length 3.
TextSpan placed(Span span, std::size_t leading) {
  return {leading + span.begin, span.end - span.begin};
}

std::string textOf(std::string_view line, Span span) {
  return std::string(line.substr(span.begin, span.end - span.begin));
}

}  // namespace

std::int32_t subindexValueOf(std::string_view subindexText) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (const char digit : subindexText) {
    value = value * 10 + (digit - '0');
    // Leaving inside the loop keeps value at or below kMax before each multiplication, so 64 bits
    // suffice for any number of digits.
    if (value > kMax) return static_cast<std::int32_t>(kMax);
  }
  return static_cast<std::int32_t>(value);
}

ParsedStatement parseMapStatement(std::string_view trimmedLine, std::size_t leading,
                                  std::int64_t lineNumber) {
  ParsedStatement parsed;
  MapStatement& statement = parsed.statement;
  statement.lineNumber = lineNumber;

  StatementSpans spans;
  if (!matchStatement(trimmedLine, &spans)) {
    parsed.faults.push_back({FaultKind::wrongSyntax, {leading, trimmedLine.size()}});
    return parsed;
  }
  parsed.isStatement = true;

  statement.typeWord = textOf(trimmedLine, spans.type);
  statement.typeSpan = placed(spans.type, leading);
  statement.name = textOf(trimmedLine, spans.name);
  statement.nameSpan = placed(spans.name, leading);
  statement.directionWord = textOf(trimmedLine, spans.direction);
  statement.directionSpan = placed(spans.direction, leading);
  statement.index = textOf(trimmedLine, spans.index);
  statement.indexSpan = placed(spans.index, leading);
  statement.subindexText = textOf(trimmedLine, spans.subindex);
  statement.subindexSpan = placed(spans.subindex, leading);

  statement.widthBits = widthOfTypeWord(statement.typeWord);
  if (statement.widthBits == 0) {
    parsed.faults.push_back({FaultKind::undefinedType, statement.typeSpan});
  }
  statement.direction = directionOf(statement.directionWord);
  if (statement.direction == Direction::undefined) {
    parsed.faults.push_back({FaultKind::undefinedDirection, statement.directionSpan});
  }
  // The pattern also accepts "0x:" with no digits, so an empty index is caught here.
  if (statement.index.size() != 4) {
    parsed.faults.push_back({FaultKind::indexNotFourDigits, statement.indexSpan});
  }
  statement.subindex = subindexValueOf(statement.subindexText);
  if (statement.subindex > kMaxSubindex) {
    parsed.faults.push_back({FaultKind::subindexOutOfRange, statement.subindexSpan});
  }
  return parsed;
}

}  // namespace statement
