// processMapStatement on one line, as the scan hands it over: the bytes up to the first newline,
// trimmed. Besides crashes and hangs it checks what the rest of the generator relies on, and it
// holds the statement matching against the statement pattern run by Boost.Regex.
#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <boost/regex.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "direction.h"
#include "fuzz_support.h"
#include "statement.h"
#include "statement_match.h"
#include "statement_pattern.h"

namespace {

// Beyond these the backtracking engine takes milliseconds or more a line, its work growing steeply
// with the white space that its four open groups can split at, and the target slows down thirtyfold.
constexpr std::size_t kReferenceMaxLength = 512;
constexpr std::ptrdiff_t kReferenceMaxWhiteSpace = 24;

constexpr const char* kReferencePattern =
    "^[[:s:]]*(Map|map)[[:s:]]+(.*)[[:s:]]+(.*)[[:s:]]+(As|as)[[:s:]]+(.*)[[:s:]]+0x([0-9a-fA-F]*):("
    "[0-9]*)$";

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "$" and eight hexadecimal digits, then ";".
bool isCleanToken(const std::string& text) {
  if (text.size() != 10 || text[0] != '$' || text[9] != ';') return false;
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  boost::algorithm::trim(line);
  if (!isCandidateLine(line)) return 0;

  // Lines of ASCII only: how bytes above 127 count for the white-space class is left open.
  if (isAscii(line) && line.size() <= kReferenceMaxLength &&
      std::count_if(line.begin(), line.end(), isPatternWhiteSpace) <= kReferenceMaxWhiteSpace) {
    compareWithReference(line);
  }

  Accumulators accumulators = makeAccumulators();
  const Accumulators before = accumulators;
  bool errorFlag = false;
  const bool isStatement = processMapStatement(line, 7, accumulators, errorFlag);

  int added = 0;
  for (std::size_t i = 0; i < accumulators.size(); ++i) {
    const DirectionAccumulator& now = accumulators[i];
    const DirectionAccumulator& was = before[i];
    require(now.count == was.count || now.count == was.count + 1, "a statement counts once");
    if (now.count == was.count) {
      require(now.memberDeclarations == was.memberDeclarations &&
                  now.sectionText == was.sectionText,
              "an uncounted direction stays untouched");
      continue;
    }
    ++added;
    require(now.memberDeclarations.size() > 2 &&
                now.memberDeclarations.compare(now.memberDeclarations.size() - 2, 2, ";\n") == 0,
            "a member declaration ends with \";\\n\"");
    require(now.sectionText.compare(0, was.sectionText.size(), was.sectionText) == 0,
            "a token is appended to the section text");
    if (!errorFlag) {
      require(isCleanToken(now.sectionText.substr(was.sectionText.size())),
              "a clean statement gives \"$\", eight hexadecimal digits and \";\"");
    }
  }
  require(added <= 1, "a statement reaches at most one direction");
  if (!isStatement) require(errorFlag && added == 0, "wrong syntax is a fault and adds nothing");
  if (isStatement && !errorFlag) require(added == 1, "a clean statement is accumulated");

  // The same line with every direction full: it is only counted, and counting it is a fault.
  Accumulators full = makeAccumulators();
  for (DirectionAccumulator& accumulator : full) accumulator.count = 16;
  const Accumulators fullBefore = full;
  bool fullErrorFlag = false;
  processMapStatement(line, 7, full, fullErrorFlag);
  for (std::size_t i = 0; i < full.size(); ++i) {
    require(full[i].memberDeclarations == fullBefore[i].memberDeclarations &&
                full[i].sectionText == fullBefore[i].sectionText,
            "a statement past the limit is not kept");
    require(full[i].count == fullBefore[i].count + (accumulators[i].count - before[i].count),
            "a statement past the limit is counted like any other");
  }
  require(fullErrorFlag == (errorFlag || added == 1), "a statement past the limit is a fault");
  return 0;
}
