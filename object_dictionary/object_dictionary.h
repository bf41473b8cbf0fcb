#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary_diagnostic.h"
#include "dictionary_entry.h"
#include "sub_entries.h"

namespace od {

struct DictionaryObject {
  std::uint16_t index = 0;
  std::uint32_t objectType = 0x7;
  std::int64_t sectionLine = 0;
  DictionaryEntry entry;  // the object section's own keys
  std::uint32_t compactSubObj = 0;
  SubEntries subs;                                   // its [XXXXsubN] sections
  std::map<std::uint8_t, std::string> compactNames;  // its [XXXXName] section

  // VAR, DOMAIN and DEFTYPE have subindex 0 only; ARRAY, RECORD and DEFSTRUCT have sections.
  bool hasSubsections() const;
};

// A fault of the description within an object's sections. It matters only where a mapping uses
// the object: there it is an error, elsewhere a warning.
struct ObjectFault {
  std::optional<std::uint8_t> subindex;  // none: the object as a whole
  Diagnostic diagnostic;                 // an error at its line of the description
};

enum class LookupOutcome { found, noObject, noSubindex };

struct LookupResult {
  LookupOutcome outcome = LookupOutcome::noObject;
  const DictionaryObject* object = nullptr;  // set unless there is no object
  DictionaryEntry entry;                     // set when found
};

// At most this many findings of one code are kept (and printed) per file; the rest are counted.
inline constexpr std::size_t kFindingsPerCode = 20;
// At most this many faults are kept per object; a mapping of it needs one to be refused.
inline constexpr std::size_t kFaultsPerObject = 4;
// Once this many faults are kept in all, an object keeps its first only: enough to refuse a
// mapping of it, and a file of faulty objects costs no more than a few tens of MB.
inline constexpr std::size_t kFaultsKept = 32768;

class ObjectDictionary {
 public:
  LookupResult lookup(std::uint16_t index, std::uint8_t subindex) const;

  // The faults that touch a mapping of the object and subindex.
  std::vector<const ObjectFault*> faultsOf(std::uint16_t index, std::uint8_t subindex) const;

  std::unordered_map<std::uint16_t, DictionaryObject> objects;
  // The faults in each object's sections, the first kFaultsPerObject of each (the first alone
  // past kFaultsKept), in line order.
  std::map<std::uint16_t, std::vector<ObjectFault>> faults;
  // Per code, the findings (object faults included) that were not kept.
  std::map<std::string, std::size_t, std::less<>> findingsLeftOut;
};

// Reads a device description in the EDS (or DCF) format as its bytes arrive. A fault within an
// object's sections is kept with the object (ObjectDictionary::faults); every other finding
// (faults outside objects, warnings, notes) goes to findings, at most kFindingsPerCode of a code,
// in line order. The object keeps the plain reading of a faulty key where there is one. The
// dictionary holds whatever could be read.
class DictionaryReader {
 public:
  explicit DictionaryReader(const std::string& fileName);
  ~DictionaryReader();
  void feed(std::string_view bytes);
  ObjectDictionary finish(Diagnostics* findings);

 private:
  class Builder;
  std::unique_ptr<Builder> builder_;
};

// The same for a description in memory.
ObjectDictionary readObjectDictionary(std::string_view content, const std::string& fileName,
                                      Diagnostics* findings);

}  // namespace od
