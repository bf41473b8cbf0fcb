/*
 * Builds the object dictionary from the section and key events of the text reader and answers
 * lookups in it. The Builder is the reader's sink: a header closes the section before it, whose
 * collected keys then become an object or a subindex entry, and finish() closes the last one.
 * Errors inside an object's section are kept with that object in the dictionary, while the
 * remaining findings go to the caller's list. Both are limited in number, with the surplus counted
 * by code. Feed all bytes first, then call finish() once, since it moves the dictionary out.
 */
#include "object_dictionary.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "eds_messages.h"
#include "eds_text.h"
#include "text/hex_digit.h"
#include "text/lower_case.h"

namespace od {

namespace {

// [6040] is an object, [6040sub1] a sub and [6040Name] a names section. The keys of an other
// section are passed over.
enum class SectionKind { object, sub, names, other };

struct SectionName {
  SectionKind kind = SectionKind::other;
  bool inRange = true;  // false for an index past 0xFFFF or a subindex past 0xFF
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
};

// The hex digits from the position on; false when there are none. A value past the limit clears
// inRange and reads as the limit.
bool readHex(std::string_view text, std::size_t* at, std::uint32_t limit, std::uint32_t* value,
             bool* inRange) {
  // The position must not be past the end of the text, or substr throws.
  const std::string_view rest = text.substr(*at);
  const std::string_view digits = rest.substr(0, text::hexDigitCount(rest));
  if (digits.empty()) return false;
  *at += digits.size();
  const std::optional<std::uint64_t> read = text::digitsValue(digits, 16, limit);
  // The digits are known to be hexadecimal, so no result can only mean a value past the limit. The
  // flag is cleared but never set, so one flag can gather the index and the subindex.
  if (!read) *inRange = false;
  *value = static_cast<std::uint32_t>(read.value_or(limit));
  return true;
}

// [6040], [0x6040], [6040sub1], [6040Name]; anything else is no object's section.
SectionName classify(std::string_view name) {
  // The result stays at its defaults until the whole name fits one of the forms. [DeviceInfo]
  // begins with the hex digits "De" but goes on with "viceinfo", so it ends as other and its range
  // is not judged.
  SectionName result;
  std::size_t at = 0;
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) at = 2;
  std::uint32_t index = 0;
  bool inRange = true;
  if (!readHex(name, &at, 0xFFFF, &index, &inRange)) return result;
  const std::string suffix = text::lowerCase(name.substr(at));
  if (suffix.empty()) {
    result.kind = SectionKind::object;
  } else if (suffix == "name") {
    result.kind = SectionKind::names;
  } else if (suffix.compare(0, 3, "sub") == 0) {
    std::size_t subAt = 3;
    std::uint32_t subindex = 0;
    // Subindex digits are hexadecimal, so [6040sub10] is subindex 16. They must reach the end of
    // the name: [6040sub1x] is no object's section.
    if (!readHex(suffix, &subAt, 0xFF, &subindex, &inRange) || subAt != suffix.size()) {
      return result;
    }
    result.kind = SectionKind::sub;
    result.subindex = static_cast<std::uint8_t>(subindex);
  } else {
    return result;
  }
  result.inRange = inRange;
  result.index = static_cast<std::uint16_t>(index);
  return result;
}

std::optional<Access> accessOf(const std::string& text) {
  static const std::pair<const char*, Access> kWords[] = {
      {"ro", Access::readOnly},       {"wo", Access::writeOnly},       {"rw", Access::readWrite},
      {"rwr", Access::readWriteRead}, {"rww", Access::readWriteWrite}, {"const", Access::constant},
  };
  // The words are compared without case, so "RO" and "ro" are the same.
  const std::string lower = text::lowerCase(text);
  for (const auto& word : kWords) {
    if (lower == word.first) return word.second;
  }
  return std::nullopt;
}

bool isKnownObjectType(std::uint32_t type) {
  return type == 0x2 || type == 0x5 || type == 0x6 || type == 0x7 || type == 0x8 || type == 0x9;
}

// The other known types, 0x6, 0x8 and 0x9, are the ones with subindexes. This split decides which
// sections count and which keys are required.
bool isSingleEntry(std::uint32_t type) { return type == 0x2 || type == 0x5 || type == 0x7; }

// The keys of an object's sections that the dictionary reads; every other key is passed over.
// An empty value of those that give a statement's fit is a warning; an empty ParameterName or
// DefaultValue is as good as none.
struct KnownKey {
  const char* lowerName;
  KeyUse use;
};
constexpr KnownKey kKnownKeys[] = {
    {"parametername", KeyUse::used},    {"defaultvalue", KeyUse::used},
    {"datatype", KeyUse::meaningful},   {"accesstype", KeyUse::meaningful},
    {"pdomapping", KeyUse::meaningful}, {"objecttype", KeyUse::meaningful},
    {"subnumber", KeyUse::meaningful},  {"compactsubobj", KeyUse::meaningful},
};
// Sizes the Builder's key slots as well, so a new row in the table gets its slot by itself.
constexpr std::size_t kKnownKeyCount = sizeof kKnownKeys / sizeof kKnownKeys[0];

// The position of a known key in kKnownKeys; none for another.
std::optional<std::size_t> knownKey(std::string_view lowerName) {
  // The position doubles as the slot of the key in the Builder's keys_.
  for (std::size_t at = 0; at < kKnownKeyCount; ++at) {
    if (lowerName == kKnownKeys[at].lowerName) return at;
  }
  return std::nullopt;
}

// Sections other than an object's are remembered by name, for a duplicate's warning, up to
// this many; real descriptions have a dozen.
constexpr std::size_t kRememberedOtherSections = 4096;

}  // namespace

bool canRead(Access access) { return access != Access::writeOnly; }

bool canWrite(Access access) { return access != Access::readOnly && access != Access::constant; }

bool DictionaryObject::hasSubsections() const { return !isSingleEntry(objectType); }

// Looks for the subindex in three steps: the object's own entry for a single-entry type, then an
// explicit subindex section, then the compact form, so an explicit section wins over the compact
// one. The result points at the object inside this dictionary and must not outlive it.
LookupResult ObjectDictionary::lookup(std::uint16_t index, std::uint8_t subindex) const {
  LookupResult result;
  const auto found = objects.find(index);
  if (found == objects.end()) return result;
  const DictionaryObject& object = found->second;
  result.object = &object;
  // Set ahead, so that the early returns below report a missing subindex of an object that does
  // exist.
  result.outcome = LookupOutcome::noSubindex;
  if (!object.hasSubsections()) {
    if (subindex != 0) return result;
    result.entry = object.entry;
  } else if (std::optional<DictionaryEntry> sub = object.subs.find(subindex)) {
    result.entry = std::move(*sub);
  } else if (object.compactSubObj > 0 && subindex <= object.compactSubObj) {
    // The compact form: subindex 0 holds the number of entries, the others share the object's
    // keys.
    result.entry = object.entry;
    // With CompactSubObj=8, subindex 0 is a read-only entry with the default "8", subindexes 1 to
    // 8 copy the object's entry, and 9 is not found.
    if (subindex == 0) {
      result.entry.parameterName = "NrOfObjects";
      result.entry.dataType = 0x0005;
      result.entry.access = Access::readOnly;
      result.entry.accessText = "ro";
      result.entry.pdoMapping = false;
      result.entry.pdoMappingGiven = true;
      // What the device holds there: the number of entries.
      result.entry.defaultValue = std::to_string(object.compactSubObj);
      // No DefaultValue line exists for this made-up value, so it points at the object's section
      // header.
      result.entry.defaultValueLine = object.sectionLine;
    } else if (const auto name = object.compactNames.find(subindex);
               name != object.compactNames.end()) {
      result.entry.parameterName = name->second;
    } else {
      // Without a name from the names section, subindex 3 of "Speed" becomes "Speed (subindex 3)".
      result.entry.parameterName =
          object.entry.parameterName + " (subindex " + std::to_string(subindex) + ")";
    }
  } else {
    return result;
  }
  result.outcome = LookupOutcome::found;
  return result;
}

std::vector<const ObjectFault*> ObjectDictionary::faultsOf(std::uint16_t index,
                                                           std::uint8_t subindex) const {
  std::vector<const ObjectFault*> touching;
  const auto found = faults.find(index);
  if (found == faults.end()) return touching;
  for (const ObjectFault& fault : found->second) {
    // A fault without a subindex comes from the object or names section and touches every
    // subindex; one from a subindex section touches that subindex alone. The pointers lead into
    // the dictionary's own list.
    if (!fault.subindex || *fault.subindex == subindex) touching.push_back(&fault);
  }
  return touching;
}

// Builds the dictionary from the text's sections as they end, so that only the current one's
// keys are kept.
class DictionaryReader::Builder : public EdsTextSink {
 public:
  // The text reader keeps a reference to the name, so it gets the Builder's own copy, not the
  // caller's string. defined_ has one flag for each 16-bit index.
  explicit Builder(const std::string& fileName)
      : fileName_(fileName), text_(fileName_, this), defined_(0x10000, false) {}

  void feed(std::string_view bytes) { text_.feed(bytes); }

  ObjectDictionary finish(Diagnostics* findings) {
    // The text must end first, since that can still bring a last line; only then is the last
    // section complete, and no header follows to close it.
    text_.finish();
    closeSection();
    // An object known only from its subindex or name sections is no object; a VAR has no
    // subindex sections.
    for (auto object = dictionary_.objects.begin(); object != dictionary_.objects.end();) {
      // Subindex and names sections create the map entry they need, so an entry's presence does
      // not prove that its object section was read; the flag does.
      if (!defined_[object->first]) {
        object = dictionary_.objects.erase(object);
        continue;
      }
      // This has to wait for the end: a subindex section may stand before its object section, and
      // a later duplicate may change the type.
      if (!object->second.hasSubsections()) object->second.subs.clear();
      ++object;
    }
    // A stable sort leaves findings on the same line in the order they were reported.
    std::stable_sort(others_.begin(), others_.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return a.location.line < b.location.line;
    });
    findings->insert(findings->end(), std::make_move_iterator(others_.begin()),
                     std::make_move_iterator(others_.end()));
    return std::move(dictionary_);
  }

  void section(std::string_view name, std::int64_t line) override {
    // Must come before name_, line_ and current_ change, because the errors found while closing
    // are reported with the old section's name, line and object.
    closeSection();
    name_ = std::string(name);
    line_ = line;
    clearKeys();
    current_ = classify(name_);
    open_ = true;
    if (!current_.inRange) {
      // Changed before the error is raised, so that the error goes to the general findings.
      // Otherwise a section such as [12345] would be booked to index 0xFFFF, the limit its index
      // was cut to.
      current_.kind = SectionKind::other;
      error(line, 1, code::kEdsBadValue, [&] { return msg::edsSectionOutOfRange(name_); });
      return;
    }
    // An empty name also stands for a header that could not be read, so two of them are no
    // duplicates.
    if (name_.empty()) return;
    // Called even when no warning follows, because it also notes the section for later comparison.
    // keeps() is asked only for a real duplicate, since asking can raise the count of left-out
    // findings.
    const std::int64_t earlier = earlierLine();
    if (earlier != 0 && keeps(code::kEdsDuplicateSection, Severity::warning)) {
      addOther({{fileName_, line, 1},
                Severity::warning,
                code::kEdsDuplicateSection,
                msg::edsDuplicateSection(name_),
                {{{fileName_, earlier, 1}, msg::edsEarlierSection(name_)}}});
    }
  }

  KeyUse keyUse(std::string_view lowerName) override {
    // Before the first header there is no section that could use a key.
    if (!open_) return KeyUse::unused;
    switch (current_.kind) {
      case SectionKind::object:
      case SectionKind::sub:
        if (const std::optional<std::size_t> known = knownKey(lowerName))
          return kKnownKeys[*known].use;
        return KeyUse::unused;
      case SectionKind::names: {
        std::uint32_t subindex = 0;
        // In a names section the key is itself the subindex: "3=Speed" names subindex 3, while 256
        // is past the range and passed over.
        return parseEdsNumber(lowerName, &subindex) && subindex <= 0xFF ? KeyUse::used
                                                                        : KeyUse::unused;
      }
      default:
        return KeyUse::unused;
    }
  }

  // Only the last of each known key counts, so a section of any length keeps a few.
  void key(EdsKey key) override {
    if (!open_) return;
    if (current_.kind == SectionKind::names) {
      std::uint32_t subindex = 0;
      if (parseEdsNumber(key.name, &subindex) && subindex <= 0xFF) {
        // May create the object before its own section is read; finish() drops it again if that
        // section never comes.
        dictionary_.objects[current_.index].compactNames[static_cast<std::uint8_t>(subindex)] =
            std::move(key.value);
      }
    } else if (current_.kind != SectionKind::other) {
      if (const std::optional<std::size_t> known = knownKey(key.name))
        keys_[*known] = std::move(key);
    }
  }

  void finding(Diagnostic finding) override {
    // The reader has already asked keeps() for this finding, so the two add functions normally
    // find room for it.
    if (finding.severity == Severity::error) {
      addFault(std::move(finding));
    } else {
      addOther(std::move(finding));
    }
  }

 private:
  // The line of an earlier section of the current one's name, or 0; notes the current one.
  std::int64_t earlierLine() {
    std::int64_t* seen = nullptr;
    switch (current_.kind) {
      case SectionKind::object:
        // The flag is needed because a subindex or names section may have created the object
        // without a line of its own. Object and subindex sections are noted by closeSection(), not
        // here.
        return defined_[current_.index] ? dictionary_.objects[current_.index].sectionLine : 0;
      case SectionKind::sub: {
        // Uses find(), not [], so that asking does not create an object.
        const auto object = dictionary_.objects.find(current_.index);
        if (object == dictionary_.objects.end()) return 0;
        return object->second.subs.sectionLine(current_.subindex).value_or(0);
      }
      case SectionKind::names:
        // emplace() leaves an existing line alone and otherwise adds 0, which means not seen, as
        // lines count from 1.
        seen = &seenNames_.emplace(current_.index, 0).first->second;
        break;
      default: {
        std::string lowerName = text::lowerCase(name_);
        auto known = seenOther_.find(lowerName);
        if (known == seenOther_.end()) {
          // Once the memory is full, a new name goes unremembered and its duplicates unreported;
          // names already known are still checked.
          if (seenOther_.size() >= kRememberedOtherSections) return 0;
          known = seenOther_.emplace(std::move(lowerName), 0).first;
        }
        seen = &known->second;
        break;
      }
    }
    const std::int64_t earlier = *seen;
    *seen = line_;
    return earlier;
  }

  // An error of the current section: kept with its object, when the section is one of an
  // object's.
  bool keeps(const char* code, Severity severity) override {
    // Chooses between the limit per object and the limit per code just as addFault() and
    // addOther() do, so a change here must be made there too. A yes reserves nothing: the add
    // functions do the counting. A no is counted as left out right here, and the finding must then
    // not be added.
    if (severity == Severity::error && open_ && current_.kind != SectionKind::other) {
      const auto faults = dictionary_.faults.find(current_.index);
      if (faults == dictionary_.faults.end() || faults->second.size() < faultsPerObject()) {
        return true;
      }
    } else {
      const auto kept = kept_.find(std::string_view(code));
      if (kept == kept_.end() || kept->second < kFindingsPerCode) return true;
    }
    // Looked up by view first, so that a code already counted needs no new string.
    const auto leftOut = dictionary_.findingsLeftOut.find(std::string_view(code));
    if (leftOut != dictionary_.findingsLeftOut.end()) {
      ++leftOut->second;
    } else {
      dictionary_.findingsLeftOut.emplace(code, 1);
    }
    return false;
  }

  // message() builds the text, only for an error that is kept.
  template <typename Message>
  void error(std::int64_t line, std::int64_t column, const char* code, const Message& message) {
    if (!keeps(code, Severity::error)) return;
    addFault({{fileName_, line, column}, Severity::error, code, message(), {}});
  }

  void addFault(Diagnostic fault) {
    if (!open_ || current_.kind == SectionKind::other) {
      addOther(std::move(fault));
      return;
    }
    std::vector<ObjectFault>& faults = dictionary_.faults[current_.index];
    // Reached with a full list only by a fault added without a yes from keeps(), so no fault is
    // counted as left out twice.
    if (faults.size() >= faultsPerObject()) {
      ++dictionary_.findingsLeftOut[fault.code];
      return;
    }
    ++faultsKept_;
    // Stays empty for object and names sections, which marks the fault as one of the whole object.
    std::optional<std::uint8_t> subindex;
    if (current_.kind == SectionKind::sub) subindex = current_.subindex;
    faults.push_back({subindex, std::move(fault)});
  }

  // Once kFaultsKept faults are held in all, an object gets room for a single one. A badly broken
  // file then cannot grow the list without bound, yet an object whose first fault comes late still
  // shows it.
  std::size_t faultsPerObject() const { return faultsKept_ < kFaultsKept ? kFaultsPerObject : 1; }

  void addOther(Diagnostic finding) {
    // Counted per code, so that a flood of one kind does not crowd out the others.
    std::size_t& kept = kept_[finding.code];
    if (kept >= kFindingsPerCode) {
      ++dictionary_.findingsLeftOut[finding.code];
      return;
    }
    ++kept;
    others_.push_back(std::move(finding));
  }

  const EdsKey* find(std::string_view lowerName) const {
    const std::optional<std::size_t> known = knownKey(lowerName);
    // The pointer leads into keys_ and is good until the slot is overwritten or cleared.
    return known && keys_[*known] ? &*keys_[*known] : nullptr;
  }

  void clearKeys() {
    for (std::optional<EdsKey>& key : keys_) key.reset();
  }

  template <typename Message>
  void badValue(const EdsKey& key, const Message& message) {
    error(key.line, key.valueColumn, code::kEdsBadValue, message);
  }

  // A number key in [0, limit]; nothing when it is missing or bad (the latter reported).
  std::optional<std::uint32_t> number(const char* lowerName, const char* keyName,
                                      std::uint32_t limit) {
    const EdsKey* key = find(lowerName);
    if (!key) return std::nullopt;
    std::uint32_t value = 0;
    // Text that is no number and a number past the limit get the same message. The caller sees no
    // value for either or for a missing key, and has to ask find() to tell them apart.
    if (!parseEdsNumber(key->value, &value) || value > limit) {
      badValue(*key, [&] { return msg::edsBadNumber(name_, keyName, key->value, limit); });
      return std::nullopt;
    }
    return value;
  }

  std::uint32_t objectType() {
    // The limit splits the errors: 0x100 is reported as a bad number, 0x3 as an unknown type. A
    // missing, bad or unknown type is read as 0x7, a single entry.
    const std::optional<std::uint32_t> type = number("objecttype", "ObjectType", 0xFF);
    if (!type) return 0x7;
    if (!isKnownObjectType(*type)) {
      // Cannot be null, because number() has just read this key.
      const EdsKey& key = *find("objecttype");
      badValue(key, [&] { return msg::edsUnknownObjectType(name_, key.value); });
      return 0x7;
    }
    return *type;
  }

  // The number of compact subindexes; past the highest subindex there can be, as many as
  // there can be.
  std::uint32_t compactSubObj() {
    // Does not go through number(), which would drop a value past the limit. Here 255 is reported
    // and read as 254, while text that is no number is reported and read as 0.
    const EdsKey* key = find("compactsubobj");
    if (!key) return 0;
    constexpr std::uint32_t kHighest = 0xFE;
    std::uint32_t value = 0;
    if (!parseEdsNumber(key->value, &value)) {
      badValue(*key,
               [&] { return msg::edsBadNumber(name_, "CompactSubObj", key->value, kHighest); });
      return 0;
    }
    if (value > kHighest) {
      badValue(*key, [&] {
        return msg::edsReadAs(msg::edsBadNumber(name_, "CompactSubObj", key->value, kHighest),
                              kHighest);
      });
      return kHighest;
    }
    return value;
  }

  // The keys that describe one entry; a missing DataType or AccessType is an error when the
  // entry needs one.
  DictionaryEntry entry(bool needsType) {
    DictionaryEntry entry;
    entry.sectionLine = line_;
    if (const EdsKey* name = find("parametername")) entry.parameterName = name->value;
    if (const EdsKey* value = find("defaultvalue")) {
      entry.defaultValue = value->value;
      entry.defaultValueLine = value->line;
    }
    // An object whose subindexes have their own sections is typed there, so the type and access
    // keys are not asked of it.
    if (!needsType) return entry;

    // A missing key is reported at the section header, since it has no line; a bad one is reported
    // by number() at its value.
    if (find("datatype")) {
      if (auto type = number("datatype", "DataType", 0xFFFF)) {
        entry.dataType = static_cast<std::uint16_t>(*type);
      }
    } else {
      error(line_, 1, code::kEdsMissingKey, [&] { return msg::edsMissingKey(name_, "DataType"); });
    }
    if (const EdsKey* access = find("accesstype")) {
      // The word is kept as written even when it is unknown and the access stays empty.
      entry.accessText = access->value;
      entry.access = accessOf(access->value);
      if (!entry.access) {
        badValue(*access, [&] { return msg::edsUnknownAccessType(name_, access->value); });
      }
    } else {
      error(line_, 1, code::kEdsMissingKey,
            [&] { return msg::edsMissingKey(name_, "AccessType"); });
    }
    entry.pdoMappingGiven = find("pdomapping") != nullptr;
    if (auto mapping = number("pdomapping", "PDOMapping", 1)) {
      entry.pdoMapping = *mapping;
    } else {
      // Tells three cases apart: with no key both flags are false, "1" gives a mapping value, and
      // "2" is given and bad.
      entry.pdoMappingBad = entry.pdoMappingGiven;
    }
    return entry;
  }

  void closeSection() {
    // Nothing is open at the first header or in a text without sections.
    if (!open_) return;
    switch (current_.kind) {
      case SectionKind::object: {
        // The object may already hold subindexes or names from earlier sections. Only the fields
        // set here are replaced, so a second object section overrides the first and keeps those.
        DictionaryObject& object = dictionary_.objects[current_.index];
        defined_[current_.index] = true;
        object.index = current_.index;
        object.sectionLine = line_;
        object.objectType = objectType();
        // An earlier section of the same index may have left a count that this type does not
        // allow.
        object.compactSubObj = 0;
        if (object.hasSubsections()) {
          // Called for its error report alone; the value is not used.
          number("subnumber", "SubNumber", 0xFF);
          object.compactSubObj = compactSubObj();
        }
        // The type and access are needed when the object is the entry itself, or when its compact
        // subindexes copy them in lookup().
        object.entry = entry(!object.hasSubsections() || object.compactSubObj > 0);
        break;
      }
      case SectionKind::sub: {
        // Called only to report a bad ObjectType; the type of a subindex is not stored.
        objectType();
        DictionaryEntry sub = entry(true);
        dictionary_.objects[current_.index].subs.set(current_.subindex, sub);
        break;
      }
      // Names were stored as their keys arrived, and other sections keep nothing.
      default:
        break;
    }
    clearKeys();
    // Cleared last, because the errors raised above are booked to the object only while the
    // section is open.
    open_ = false;
  }

  // Must stay declared before text_, which is constructed with a reference to it.
  const std::string fileName_;
  EdsTextReader text_;
  ObjectDictionary dictionary_;
  std::vector<bool> defined_;  // per index: whether its object section was read
  // Findings that belong to no object's section, and warnings and notes from any section.
  Diagnostics others_;
  // The transparent comparison lets keeps() look up a code without building a string.
  std::map<std::string, std::size_t, std::less<>> kept_;  // per code
  // The line of the last names section of each index, for the duplicate warning.
  std::unordered_map<std::uint16_t, std::int64_t> seenNames_;
  std::unordered_map<std::string, std::int64_t> seenOther_;

  // Faults kept over all objects together, which faultsPerObject() weighs.
  std::size_t faultsKept_ = 0;

  bool open_ = false;
  std::string name_;
  std::int64_t line_ = 0;
  SectionName current_;
  // One slot for each row of kKnownKeys, holding the keys of the open section only.
  std::array<std::optional<EdsKey>, kKnownKeyCount> keys_;
};

DictionaryReader::DictionaryReader(const std::string& fileName)
    : builder_(std::make_unique<Builder>(fileName)) {}

// Defined here, where Builder is a complete type, as the unique_ptr needs that to delete it.
DictionaryReader::~DictionaryReader() = default;

void DictionaryReader::feed(std::string_view bytes) { builder_->feed(bytes); }

// To be called once, after the last feed(), since the dictionary is moved out of the Builder.
ObjectDictionary DictionaryReader::finish(Diagnostics* findings) {
  return builder_->finish(findings);
}

ObjectDictionary readObjectDictionary(std::string_view content, const std::string& fileName,
                                      Diagnostics* findings) {
  // The short way for a text that is already in memory as a whole: one feed and one finish.
  DictionaryReader reader(fileName);
  reader.feed(content);
  return reader.finish(findings);
}

}  // namespace od
