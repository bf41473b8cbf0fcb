/*
 * Takes the source through the parser line by line, giving each line's faults, keeping its
 * statement and writing its build copy text.
 */
#include "scan.h"

#include <utility>

namespace bindscan {

statement::LineRead SourceScan::next(LineFaults* faults) {
  const statement::LineRead read = scan_.next(&line_);
  if (read != statement::LineRead::line) return read;
  faults->lineNumber = line_.number;
  faults->line = line_.text;
  faults->readFailed = scan_.hadReadError();
  faults->statementFaults.clear();
  // The caller's object serves for line after line. The old countPastLimit stays, so it means
  // something only while pastLimit is set.
  faults->pastLimit = statement::Direction::undefined;

  if (line_.candidate) faults->statementFaults = std::move(line_.parsed.faults);
  if (line_.isStatement()) {
    if (line_.isPastLimit()) {
      faults->pastLimit = line_.parsed.statement.direction;
      faults->countPastLimit = line_.directionCount;
    }
    // Moves the statement away, so its direction is read before.
    accumulate(accumulators_, std::move(line_.parsed.statement), line_.directionCount);
  }
  return read;
}

void SourceScan::copyLine(std::ostream& buildCopy) const {
  if (line_.candidate && !line_.isStatement()) return;
  if (line_.isStatement()) buildCopy << "//";
  buildCopy << line_.trimmed << '\n' << std::flush;
}

}  // namespace bindscan
