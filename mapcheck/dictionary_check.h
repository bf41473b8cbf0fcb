#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostic.h"
#include "object_dictionary.h"
#include "statement_record.h"

namespace mapcheck {

// What the dictionary checks need of one map statement, with the columns of its parts.
struct MappedObject {
  std::string file;
  std::int64_t line = 0;
  std::int64_t typeColumn = 0;
  std::int64_t directionColumn = 0;
  std::int64_t indexColumn = 0;
  std::int64_t subindexColumn = 0;
  std::string_view typeWord;
  int widthBits = 0;    // 0 for an undefined type word
  bool reads = false;   // input or inout
  bool writes = false;  // output or inout
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
  std::string_view subindexText;
};

// Resolves the statement in the dictionary and reports what does not fit: a missing object or
// subindex, the width, the kind, the access and the PDO mapping. Each finding about an entry
// carries a note at its section in the description.
void checkAgainstDictionary(const MappedObject& mapped, const od::ObjectDictionary& dictionary,
                            const std::string& edsFile, Diagnostics* diagnostics,
                            std::optional<ResolvedObject>* resolved);

}  // namespace mapcheck
