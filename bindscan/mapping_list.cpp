/*
 * Builds the whole text of mapping.txt in memory, one section per direction in the order of
 * kDirections, and then writes it with a single call.
 */
#include "mapping_list.h"

#include "bindscan/messages.h"
#include "direction_traits.h"
#include "host_path.h"
#include "mapping_token.h"
#include "text_file.h"

namespace bindscan {

namespace {
constexpr const char* kFileName = "mapping.txt";
}

std::string mappingToken(const statement::MapStatement& statement) {
  // For index 0x6040, subindex 0 and a U16 this gives "$60400010": the last two digits are the
  // width of 16 bits in hex.
  return image_format::mappingToken(statement.index, statement.subindex, statement.widthBits);
}

std::string mappingListText(const Accumulators& accumulators) {
  std::string text;
  for (const DirectionTraits& traits : kDirections) {
    // Written even for a direction without statements, unlike the declaration blocks, so the list
    // always has its three sections: with no statements it is "in;out;inout;".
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
  host::IoResult failure = host::IoResult::ok;
  if (!writeTextFile(host::pathInDirectory(sourceDirectory, kFileName),
                     mappingListText(accumulators), &failure)) {
    *err = message::fileFailed(failure, kFileName);
    return false;
  }
  return true;
}

}  // namespace bindscan
