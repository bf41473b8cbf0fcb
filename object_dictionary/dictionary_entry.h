#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace od {

enum class Access { readOnly, writeOnly, readWrite, readWriteRead, readWriteWrite, constant };

bool canRead(Access access);
bool canWrite(Access access);

// One entry of the dictionary: a VAR, or one subindex of an ARRAY or RECORD.
struct DictionaryEntry {
  std::string parameterName;
  std::optional<std::uint16_t> dataType;    // none when the description lacks a usable one
  std::optional<Access> access;             // the same
  std::string accessText;                   // as written
  bool pdoMapping = false;                  // a missing key counts as 0
  bool pdoMappingGiven = false;             // whether the key is there
  bool pdoMappingBad = false;               // its value is neither 0 nor 1 (an error of its own)
  std::int64_t sectionLine = 0;             // the header of the section that defines the entry
  std::optional<std::string> defaultValue;  // as written; none when the key is missing or empty
  std::int64_t defaultValueLine = 0;        // the line of DefaultValue, when there is one
};

}  // namespace od
