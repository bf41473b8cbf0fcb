#include "scan.h"

#include <boost/algorithm/string/trim.hpp>
#include <cstdint>

#include "console.h"
#include "messages.h"
#include "statement.h"
#include "statement_pattern.h"
#include "text_file.h"

bool scanLines(std::istream& source, const std::string& sourceName, std::ostream& buildCopy,
               Accumulators& accumulators) {
  bool errorFlag = false;
  std::int64_t lineNumber = 0;
  LineReader reader(source);
  std::string line;
  while (reader.next(line)) {
    boost::algorithm::trim(line);
    ++lineNumber;
    if (reader.hadReadError()) {
      printLine(msg::kReadErrorBefore + sourceName + msg::kReadErrorAfter);
      errorFlag = true;
    }
    if (isCandidateLine(line)) {
      if (processMapStatement(line, lineNumber, accumulators, errorFlag)) {
        buildCopy << "//" << line << '\n' << std::flush;
      }
    } else {
      buildCopy << line << '\n' << std::flush;
    }
  }
  return errorFlag;
}

bool runScan(std::ifstream& source, const std::string& sourceName, std::ofstream& buildCopy,
             const std::string& buildCopyPath, Accumulators& accumulators) {
  bool errorFlag = scanLines(source, sourceName, buildCopy, accumulators);
  source.close();
  buildCopy.flush();
  buildCopy.close();
  if (buildCopy.fail()) {
    printLine(msg::kBuildCopyBefore + buildCopyPath + msg::kBuildCopyWriteAfter);
    errorFlag = true;
  }
  if (errorFlag) printLine(msg::kAbort);
  return !errorFlag;
}
