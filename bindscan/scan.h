#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include "direction_accumulator.h"
#include "statement/direction.h"
#include "statement/statement.h"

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
};

using LineFaultHandler = std::function<void(const LineFaults&)>;

// How a scan ended.
enum class ScanResult {
  clean,        // every line read, no fault
  faulty,       // every line read, at least one fault reported
  outOfMemory,  // a line did not fit into memory: the scan stopped there
};

// Reads every line of the source, trims it, parses candidate lines, accumulates their statements
// and writes the build copy, flushed line by line. Hands each line's faults to report as soon as
// the line is parsed, before it goes to the build copy.
ScanResult scanLines(std::istream& source, std::ostream& buildCopy, Accumulators& accumulators,
                     const LineFaultHandler& report);

}  // namespace bindscan
