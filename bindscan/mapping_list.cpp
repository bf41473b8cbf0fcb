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
  const host::IoResult written = writeTextFile(host::pathInDirectory(sourceDirectory, kFileName),
                                               mappingListText(accumulators));
  if (written != host::IoResult::ok) {
    *err = message::fileFailed(written, kFileName);
    return false;
  }
  return true;
}

}  // namespace bindscan
