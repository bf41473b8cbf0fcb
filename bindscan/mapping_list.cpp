#include "mapping_list.h"

#include <cstdio>

#include "bindscan/messages.h"
#include "direction_traits.h"
#include "host_path.h"
#include "statement/type_word.h"
#include "text_file.h"

namespace bindscan {

namespace {
constexpr const char* kFileName = "mapping.txt";
}

std::string mappingToken(const statement::MapStatement& statement) {
  char subindex[16];
  std::snprintf(subindex, sizeof subindex, "%.2x", static_cast<unsigned>(statement.subindex));
  return "$" + statement.index + subindex + statement::lengthCodeOf(statement.widthBits);
}

std::string mappingListText(const Accumulators& accumulators) {
  std::string text;
  for (const DirectionTraits& traits : kDirections) {
    text += traits.listKeyword;
    text += ';';
    for (const statement::MapStatement& statement :
         accumulatorOf(accumulators, traits.direction).statements) {
      text += mappingToken(statement);
      text += ';';
    }
  }
  return text;
}

bool writeMappingList(const std::string& sourceDirectory, const Accumulators& accumulators,
                      std::string* err) {
  switch (writeTextFile(host::pathInDirectory(sourceDirectory, kFileName),
                        mappingListText(accumulators))) {
    case host::IoResult::ok:
      return true;
    case host::IoResult::openFailed:
      *err = message::fileOpenFailed(kFileName);
      return false;
    case host::IoResult::readFailed:
    case host::IoResult::writeFailed:
      *err = message::fileWriteFailed(kFileName);
      return false;
    case host::IoResult::outOfMemory:
      *err = message::kOutOfMemory;
      return false;
  }
  return false;
}

}  // namespace bindscan
