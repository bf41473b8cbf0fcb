#include "map_statement_lines.h"

#include "statement/statement_scan.h"

namespace vmmsim {

bool readMapStatementLines(std::istream& source, MapStatementLines* lines) {
  statement::StatementScan scan(source);
  statement::ScannedLine line;
  for (;;) {
    const statement::LineRead read = scan.next(&line);
    if (read == statement::LineRead::outOfMemory) return false;
    if (read == statement::LineRead::end) break;
    // A faulty statement still holds its member's place, as bindscan counts it.
    if (!line.isStatement() || line.directionCount == 0) continue;
    const statement::Direction direction = line.parsed.statement.direction;
    lines->lines[static_cast<int>(direction) - 1].push_back(line.number);
  }
  return !scan.hadReadError();
}

}  // namespace vmmsim
