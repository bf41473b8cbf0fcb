#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dictionary_diagnostic.h"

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

struct DictionaryObject {
  std::uint16_t index = 0;
  std::uint32_t objectType = 0x7;
  std::int64_t sectionLine = 0;
  DictionaryEntry entry;  // the object section's own keys
  std::uint32_t compactSubObj = 0;
  std::map<std::uint8_t, DictionaryEntry> subs;      // its [XXXXsubN] sections
  std::map<std::uint8_t, std::string> compactNames;  // its [XXXXName] section

  // VAR, DOMAIN and DEFTYPE have subindex 0 only; ARRAY, RECORD and DEFSTRUCT have sections.
  bool hasSubsections() const;
};

enum class LookupOutcome { found, noObject, noSubindex };

struct LookupResult {
  LookupOutcome outcome = LookupOutcome::noObject;
  const DictionaryObject* object = nullptr;  // set unless there is no object
  DictionaryEntry entry;                     // set when found
};

class ObjectDictionary {
 public:
  LookupResult lookup(std::uint16_t index, std::uint8_t subindex) const;

  std::unordered_map<std::uint16_t, DictionaryObject> objects;
};

// Reads a device description in the EDS (or DCF) format. Every problem is a diagnostic at its
// line: errors for what cannot be read, a warning for a repeated section (the later one counts).
// The dictionary holds whatever could be read.
ObjectDictionary readObjectDictionary(std::string_view content, const std::string& fileName,
                                      Diagnostics* diagnostics);

}  // namespace od
