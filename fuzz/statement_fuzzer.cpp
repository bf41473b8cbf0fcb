// parseMapStatement on one line, as the scan hands it over: the bytes up to the first newline,
// trimmed. Besides crashes and hangs it checks what the rest of the generator relies on, and it
// holds the trimming against Boost's trim and the statement matching against the statement
// pattern run by Boost.Regex.
#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <boost/regex.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "direction_accumulator.h"
#include "fuzz_support.h"
#include "mapping_list.h"
#include "statement/direction_count.h"
#include "statement/line_trim.h"
#include "statement/statement.h"
#include "statement/statement_linear_match.h"
#include "statement/statement_match.h"

using namespace bindscan;
using namespace statement;

namespace {

// Beyond these the backtracking engine takes milliseconds or more a line, its work growing steeply
// with the white space that its four open groups can split at, and the target slows down
// thirtyfold.
constexpr std::size_t kReferenceMaxLength = 512;
constexpr std::ptrdiff_t kReferenceMaxWhiteSpace = 24;

constexpr const char* kReferencePattern =
    "^[[:s:]]*(Map|map)[[:s:]]+(.*)[[:s:]]+(.*)[[:s:]]+(As|as)[[:s:]]+(.*)[[:s:]]+0x([0-9a-fA-F]*):"
    "("
    "[0-9]*)$";

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "$" and eight hexadecimal digits.
bool isCleanToken(const std::string& text) {
  if (text.size() != 9 || text[0] != '$') return false;
  for (std::size_t i = 1; i < 9; ++i) {
    if (!isHexDigit(text[i])) return false;
  }
  return true;
}

bool isAscii(const std::string& line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) > 0x7f) return false;
  }
  return true;
}

// The linear routine's split against the engine's, for lines the engine can finish quickly.
void compareWithReference(const std::string& line) {
  static const boost::regex reference(kReferencePattern);
  boost::smatch match;
  bool matched = false;
  try {
    matched = boost::regex_match(line, match, reference);
  } catch (const std::runtime_error&) {
    return;
  }
  const std::optional<StatementFrame> frame = findStatementFrame(line);
  require(matched == frame.has_value(), "the linear match agrees with the reference");
  if (!matched) return;
  const StatementSpans spans = splitStatement(line, *frame);
  const Span groups[] = {spans.keyword,   spans.type,  spans.name,    spans.as,
                         spans.direction, spans.index, spans.subindex};
  for (int group = 1; group <= 7; ++group) {
    const Span span = groups[group - 1];
    require(span.begin <= span.end && span.end <= line.size(), "a group lies within the line");
    require(line.substr(span.begin, span.end - span.begin) == match[group].str(),
            "the linear split agrees with the reference");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  std::size_t leading = 0;
  const std::string_view trimmed = trimLine(line, &leading);
  require(trimmed == boost::algorithm::trim_copy(line) &&
              line.compare(leading, trimmed.size(), trimmed) == 0,
          "the line is trimmed as Boost trims it");
  if (!isCandidateLine(trimmed)) return 0;

  // Lines of ASCII only: how bytes above 127 count for the white-space class is left open.
  const std::string trimmedLine(trimmed);
  if (isAscii(trimmedLine) && trimmedLine.size() <= kReferenceMaxLength &&
      std::count_if(trimmedLine.begin(), trimmedLine.end(), isPatternWhiteSpace) <=
          kReferenceMaxWhiteSpace) {
    compareWithReference(trimmedLine);
  }

  const ParsedStatement parsed = parseMapStatement(trimmed, leading, 7);
  const MapStatement& statement = parsed.statement;
  require(statement.lineNumber == 7, "the statement keeps its line number");
  for (const StatementFault& fault : parsed.faults) {
    require(fault.span.offset >= leading &&
                fault.span.offset + fault.span.length <= leading + trimmed.size(),
            "a fault lies within the trimmed line");
    require((fault.kind == FaultKind::wrongSyntax) == !parsed.isStatement,
            "wrong syntax is the only fault of a line that is no statement");
  }
  if (!parsed.isStatement) {
    require(parsed.faults.size() == 1, "wrong syntax is a fault");
    return 0;
  }
  for (const auto& [text, span] : {std::pair{&statement.typeWord, statement.typeSpan},
                                   {&statement.name, statement.nameSpan},
                                   {&statement.directionWord, statement.directionSpan},
                                   {&statement.index, statement.indexSpan},
                                   {&statement.subindexText, statement.subindexSpan}}) {
    require(span.offset + span.length <= line.size() &&
                line.compare(span.offset, span.length, *text) == 0,
            "each part is the text at its span in the untrimmed line");
  }
  if (parsed.faults.empty()) {
    require(isCleanToken(mappingToken(statement)),
            "a clean statement gives \"$\" and eight hexadecimal digits");
  }

  // Into empty directions the statement is kept; into full ones it is only counted.
  DirectionCounts counts;
  const std::int64_t count = counts.count(statement.direction);
  const bool counted = statement.direction != Direction::undefined;
  require(count == (counted ? 1 : 0), "a statement of a defined direction counts once");
  Accumulators accumulators;
  accumulate(accumulators, statement, count);
  Accumulators full;
  for (DirectionAccumulator& accumulator : full) {
    accumulator.statements.resize(kLimitPerDirection);
  }
  accumulate(full, statement, kLimitPerDirection + 1);
  for (std::size_t slot = 0; slot < accumulators.size(); ++slot) {
    require(full[slot].statements.size() == static_cast<std::size_t>(kLimitPerDirection),
            "a statement past the limit is not kept");
    const bool itsDirection = counted && directionSlot(statement.direction) == slot;
    require(accumulators[slot].statements.size() == (itsDirection ? 1u : 0u),
            "a statement within the limit is kept in its direction");
  }
  return 0;
}
