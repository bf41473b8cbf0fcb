#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostic.h"

namespace mapcheck {

// The dictionary entry a statement was resolved to.
struct ResolvedObject {
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
  std::string parameterName;
  std::optional<std::uint16_t> dataType;  // none when the description lacks it
  int widthBits = 0;                      // 0 when no type word can take the data type
  std::string accessType;                 // as written, empty when missing
  bool pdoMapping = false;
  Location section;  // the header line of the section that defines it
};

// What the JSON document tells about one map statement.
struct StatementRecord {
  Location location;  // the keyword
  std::string typeWord;
  std::string name;
  std::string directionWord;
  std::string index;  // the hex digits as written
  std::int32_t subindex = 0;
  int widthBits = 0;  // 0 for an undefined type word
  std::optional<ResolvedObject> object;
};

}  // namespace mapcheck
