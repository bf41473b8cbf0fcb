#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include "direction_accumulator.h"
#include "statement/direction.h"
#include "statement/statement.h"
#include "statement/statement_scan.h"

namespace bindscan {

// The faults of one source line, in the order they are reported.
struct LineFaults {
  std::int64_t lineNumber = 0;
  std::string_view line;    // the line as read, untrimmed; valid until the next line is read
  bool readFailed = false;  // reading the line failed; it is the last one
  std::vector<statement::StatementFault> statementFaults;
  // The direction whose limit the line's statement went past, and its count with it.
  statement::Direction pastLimit = statement::Direction::undefined;
  std::int64_t countPastLimit = 0;

  bool any() const {
    return readFailed || !statementFaults.empty() || pastLimit != statement::Direction::undefined;
  }
};

// The generator's walk through the source: each line is read, trimmed and parsed, and its
// statement kept, by next; the driver then prints the line's faults and hands the line to the
// build copy with copyLine, so that a build log and the build copy stand line by line.
class SourceScan {
 public:
  SourceScan(std::istream& source, Accumulators& accumulators)
      : scan_(source), accumulators_(accumulators) {}

  // Reads the next line, keeps its statement in its direction and gives the line's faults. The
  // result is that of statement::StatementScan::next.
  statement::LineRead next(LineFaults* faults);

  // Writes the line that next read to the build copy, flushed: behind "//" when it is a
  // statement, and not at all when it is a candidate that is no statement.
  void copyLine(std::ostream& buildCopy) const;

 private:
  statement::StatementScan scan_;
  statement::ScannedLine line_;
  Accumulators& accumulators_;
};

}  // namespace bindscan
