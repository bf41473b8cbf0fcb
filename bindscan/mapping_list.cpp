#include "mapping_list.h"

#include <cstdio>

#include "console.h"
#include "host_path.h"
#include "messages.h"
#include "text_file.h"

namespace {
constexpr const char* kFileName = "mapping.txt";
}

std::string mappingToken(const std::string& indexText, std::int32_t subindex,
                         const std::string& lengthCode) {
  char subindexText[16];
  std::snprintf(subindexText, sizeof subindexText, "%.2x", static_cast<unsigned>(subindex));
  return "$" + indexText + subindexText + lengthCode;
}

bool writeMappingList(const std::string& sourceDirectory, const Accumulators& accumulators) {
  std::string text;
  for (const DirectionAccumulator& accumulator : accumulators) text += accumulator.sectionText;

  switch (writeTextFile(pathInDirectory(sourceDirectory, kFileName), text)) {
    case WriteResult::written:
      return true;
    case WriteResult::openFailed:
      printLine(std::string(msg::kFileBefore) + kFileName + msg::kOpenAfter);
      return false;
    case WriteResult::writeFailed:
      printLine(std::string(msg::kFileBefore) + kFileName + msg::kWriteAfter);
      return false;
  }
  return false;
}
