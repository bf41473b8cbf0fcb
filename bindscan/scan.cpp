#include "scan.h"

#include <utility>

#include "statement/statement_scan.h"

namespace bindscan {

ScanResult scanLines(std::istream& source, std::ostream& buildCopy, Accumulators& accumulators,
                     const LineFaultHandler& report) {
  bool anyFault = false;
  statement::StatementScan scan(source);
  statement::ScannedLine line;
  LineFaults faults;
  statement::LineRead read = statement::LineRead::end;
  while ((read = scan.next(&line)) == statement::LineRead::line) {
    faults.lineNumber = line.number;
    faults.line = line.text;
    faults.readFailed = scan.hadReadError();
    faults.statementFaults.clear();
    faults.pastLimit = statement::Direction::undefined;

    if (line.candidate) faults.statementFaults = std::move(line.parsed.faults);
    if (line.isStatement()) {
      if (line.isPastLimit()) {
        faults.pastLimit = line.parsed.statement.direction;
        faults.countPastLimit = line.directionCount;
      }
      accumulate(accumulators, std::move(line.parsed.statement), line.directionCount);
    }

    if (faults.readFailed || !faults.statementFaults.empty() ||
        faults.pastLimit != statement::Direction::undefined) {
      anyFault = true;
      report(faults);
    }
    // A candidate line that is no statement stays out of the build copy.
    if (!line.candidate || line.isStatement()) {
      if (line.isStatement()) buildCopy << "//";
      buildCopy << line.trimmed << '\n' << std::flush;
    }
  }
  if (read == statement::LineRead::outOfMemory) return ScanResult::outOfMemory;
  return anyFault ? ScanResult::faulty : ScanResult::clean;
}

}  // namespace bindscan
