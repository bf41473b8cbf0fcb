#include "scan.h"

#include <string>
#include <utility>

#include "line_reader.h"
#include "line_trim.h"
#include "statement_engine.h"

namespace bindscan {

ScanResult scanLines(std::istream& source, std::ostream& buildCopy, Accumulators& accumulators,
                     const LineFaultHandler& report) {
  bool anyFault = false;
  LineReader reader(source);
  std::string_view line;
  LineFaults faults;
  LineRead read = LineRead::end;
  while ((read = reader.next(&line)) == LineRead::line) {
    ++faults.lineNumber;
    faults.line = line;
    faults.readFailed = reader.hadReadError();
    faults.statementFaults.clear();
    faults.pastLimit = Direction::undefined;

    std::size_t leading = 0;
    const std::string_view trimmed = trimLine(line, &leading);
    bool toBuildCopy = true;
    bool commented = false;
    if (isCandidateLine(trimmed)) {
      ParsedStatement parsed = parseMapStatement(trimmed, leading, faults.lineNumber);
      faults.statementFaults = std::move(parsed.faults);
      toBuildCopy = commented = parsed.isStatement;
      if (parsed.isStatement) {
        const Direction direction = parsed.statement.direction;
        const std::int64_t count = accumulate(accumulators, std::move(parsed.statement));
        if (count > kLimitPerDirection) {
          faults.pastLimit = direction;
          faults.countPastLimit = count;
        }
      }
    }

    if (faults.readFailed || !faults.statementFaults.empty() ||
        faults.pastLimit != Direction::undefined) {
      anyFault = true;
      report(faults);
    }
    if (toBuildCopy) {
      if (commented) buildCopy << "//";
      buildCopy << trimmed << '\n' << std::flush;
    }
  }
  if (read == LineRead::outOfMemory) return ScanResult::outOfMemory;
  return anyFault ? ScanResult::faulty : ScanResult::clean;
}

}  // namespace bindscan
