#include "statement/statement_scan.h"

#include "statement/line_trim.h"
#include "statement/statement_match.h"

namespace statement {

LineRead StatementScan::next(ScannedLine* line) {
  std::string_view text;
  const LineRead read = reader_.next(&text);
  if (read != LineRead::line) return read;
  line->number = ++lineNumber_;
  line->text = text;
  line->trimmed = trimLine(text, &line->leading);
  line->directionCount = 0;
  // A non-candidate line costs no parse; its parsed part is emptied only when it held one.
  if (line->candidate) line->parsed = ParsedStatement{};
  line->candidate = isCandidateLine(line->trimmed);
  if (!line->candidate) return read;
  line->parsed = parseMapStatement(line->trimmed, line->leading, line->number);
  if (line->parsed.isStatement) {
    line->directionCount = counts_.count(line->parsed.statement.direction);
  }
  return read;
}

}  // namespace statement
