#include "object_dictionary.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "eds_messages.h"
#include "eds_text.h"

namespace od {

namespace {

enum class SectionKind { object, sub, names, other };

struct SectionName {
  SectionKind kind = SectionKind::other;
  bool inRange = true;  // false for an index past 0xFFFF or a subindex past 0xFF
  std::uint16_t index = 0;
  std::uint8_t subindex = 0;
};

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Hex digits from the position on; false when there are none or their value exceeds the limit.
bool readHex(std::string_view text, std::size_t* at, std::uint32_t limit, std::uint32_t* value,
             bool* inRange) {
  const std::size_t begin = *at;
  std::uint64_t result = 0;
  while (*at < text.size() && isHex(text[*at])) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[*at])));
    result = result * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    if (result > limit) *inRange = false;
    if (result > 0xFFFFFFFFu) result = 0xFFFFFFFFu;
    ++*at;
  }
  *value = static_cast<std::uint32_t>(result);
  return *at > begin;
}

// [6040], [0x6040], [6040sub1], [6040Name]; anything else is no object's section.
SectionName classify(std::string_view name) {
  SectionName result;
  std::size_t at = 0;
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) at = 2;
  std::uint32_t index = 0;
  bool inRange = true;
  if (!readHex(name, &at, 0xFFFF, &index, &inRange)) return result;
  const std::string suffix = lowerCase(name.substr(at));
  if (suffix.empty()) {
    result.kind = SectionKind::object;
  } else if (suffix == "name") {
    result.kind = SectionKind::names;
  } else if (suffix.compare(0, 3, "sub") == 0) {
    std::size_t subAt = 3;
    std::uint32_t subindex = 0;
    if (!readHex(suffix, &subAt, 0xFF, &subindex, &inRange) || subAt != suffix.size()) {
      return result;
    }
    result.kind = SectionKind::sub;
    result.subindex = static_cast<std::uint8_t>(std::min<std::uint32_t>(subindex, 0xFF));
  } else {
    return result;
  }
  result.inRange = inRange;
  result.index = static_cast<std::uint16_t>(std::min<std::uint32_t>(index, 0xFFFF));
  return result;
}

std::string duplicateKey(const SectionName& name, const std::string& written) {
  switch (name.kind) {
    case SectionKind::object:
      return "o" + std::to_string(name.index);
    case SectionKind::sub:
      return "s" + std::to_string(name.index) + ":" + std::to_string(name.subindex);
    case SectionKind::names:
      return "n" + std::to_string(name.index);
    default:
      return "x" + lowerCase(written);
  }
}

std::optional<Access> accessOf(const std::string& text) {
  static const std::pair<const char*, Access> kWords[] = {
      {"ro", Access::readOnly},       {"wo", Access::writeOnly},       {"rw", Access::readWrite},
      {"rwr", Access::readWriteRead}, {"rww", Access::readWriteWrite}, {"const", Access::constant},
  };
  const std::string lower = lowerCase(text);
  for (const auto& word : kWords) {
    if (lower == word.first) return word.second;
  }
  return std::nullopt;
}

bool isKnownObjectType(std::uint32_t type) {
  return type == 0x2 || type == 0x5 || type == 0x6 || type == 0x7 || type == 0x8 || type == 0x9;
}

bool isSingleEntry(std::uint32_t type) { return type == 0x2 || type == 0x5 || type == 0x7; }

class Builder {
 public:
  Builder(const std::string& fileName, Diagnostics* diagnostics)
      : fileName_(fileName), diagnostics_(diagnostics) {}

  void error(std::int64_t line, std::int64_t column, std::string code, std::string message) {
    diagnostics_->push_back(
        {{fileName_, line, column}, Severity::error, std::move(code), std::move(message), {}});
  }

  void badValue(const EdsKey& key, std::string message) {
    error(key.line, key.valueColumn, code::kEdsBadValue, std::move(message));
  }

  // A number key in [0, limit]; nothing when it is missing or bad (the latter reported).
  std::optional<std::uint32_t> number(const EdsSection& section, const char* lowerName,
                                      const char* keyName, std::uint32_t limit) {
    const EdsKey* key = section.find(lowerName);
    if (!key) return std::nullopt;
    std::uint32_t value = 0;
    if (!parseEdsNumber(key->value, &value) || value > limit) {
      badValue(*key, msg::edsBadNumber(section.name, keyName, key->value, limit));
      return std::nullopt;
    }
    return value;
  }

  std::uint32_t objectType(const EdsSection& section) {
    const std::optional<std::uint32_t> type = number(section, "objecttype", "ObjectType", 0xFF);
    if (!type) return 0x7;
    if (!isKnownObjectType(*type)) {
      badValue(*section.find("objecttype"),
               msg::edsUnknownObjectType(section.name, section.find("objecttype")->value));
      return 0x7;
    }
    return *type;
  }

  // The keys that describe one entry; a missing DataType or AccessType is an error when the
  // entry needs one.
  DictionaryEntry entry(const EdsSection& section, bool needsType) {
    DictionaryEntry entry;
    entry.sectionLine = section.line;
    if (const EdsKey* name = section.find("parametername")) entry.parameterName = name->value;
    if (const EdsKey* value = section.find("defaultvalue")) {
      entry.defaultValue = value->value;
      entry.defaultValueLine = value->line;
    }
    if (!needsType) return entry;

    if (section.find("datatype")) {
      if (auto type = number(section, "datatype", "DataType", 0xFFFF)) {
        entry.dataType = static_cast<std::uint16_t>(*type);
      }
    } else {
      error(section.line, 1, code::kEdsMissingKey, msg::edsMissingKey(section.name, "DataType"));
    }
    if (const EdsKey* access = section.find("accesstype")) {
      entry.accessText = access->value;
      entry.access = accessOf(access->value);
      if (!entry.access) badValue(*access, msg::edsUnknownAccessType(section.name, access->value));
    } else {
      error(section.line, 1, code::kEdsMissingKey, msg::edsMissingKey(section.name, "AccessType"));
    }
    entry.pdoMappingGiven = section.find("pdomapping") != nullptr;
    if (auto mapping = number(section, "pdomapping", "PDOMapping", 1)) {
      entry.pdoMapping = *mapping;
    } else {
      entry.pdoMappingBad = entry.pdoMappingGiven;
    }
    return entry;
  }

 private:
  const std::string& fileName_;
  Diagnostics* diagnostics_;
};

}  // namespace

bool canRead(Access access) { return access != Access::writeOnly; }

bool canWrite(Access access) { return access != Access::readOnly && access != Access::constant; }

bool DictionaryObject::hasSubsections() const { return !isSingleEntry(objectType); }

LookupResult ObjectDictionary::lookup(std::uint16_t index, std::uint8_t subindex) const {
  LookupResult result;
  const auto found = objects.find(index);
  if (found == objects.end()) return result;
  const DictionaryObject& object = found->second;
  result.object = &object;
  result.outcome = LookupOutcome::noSubindex;
  if (!object.hasSubsections()) {
    if (subindex != 0) return result;
    result.entry = object.entry;
  } else if (const auto sub = object.subs.find(subindex); sub != object.subs.end()) {
    result.entry = sub->second;
  } else if (object.compactSubObj > 0 && subindex <= object.compactSubObj) {
    // The compact form: subindex 0 holds the number of entries, the others share the object's
    // keys.
    result.entry = object.entry;
    if (subindex == 0) {
      result.entry.parameterName = "NrOfObjects";
      result.entry.dataType = 0x0005;
      result.entry.access = Access::readOnly;
      result.entry.accessText = "ro";
      result.entry.pdoMapping = false;
      result.entry.pdoMappingGiven = true;
      // What the device holds there: the number of entries.
      result.entry.defaultValue = std::to_string(object.compactSubObj);
      result.entry.defaultValueLine = object.sectionLine;
    } else if (const auto name = object.compactNames.find(subindex);
               name != object.compactNames.end()) {
      result.entry.parameterName = name->second;
    } else {
      result.entry.parameterName =
          object.entry.parameterName + " (subindex " + std::to_string(subindex) + ")";
    }
  } else {
    return result;
  }
  result.outcome = LookupOutcome::found;
  return result;
}

ObjectDictionary readObjectDictionary(std::string_view content, const std::string& fileName,
                                      Diagnostics* diagnostics) {
  Diagnostics found;
  const std::vector<EdsSection> sections = readEdsText(content, fileName, &found);
  Builder builder(fileName, &found);
  ObjectDictionary dictionary;

  struct Placed {
    const EdsSection* section;
    SectionName name;
  };
  std::vector<Placed> subs;
  std::vector<Placed> names;
  std::unordered_map<std::string, const EdsSection*> seen;

  for (const EdsSection& section : sections) {
    const SectionName name = classify(section.name);
    if (!name.inRange) {
      builder.error(section.line, 1, code::kEdsBadValue, msg::edsSectionOutOfRange(section.name));
      continue;
    }
    const auto [earlier, isNew] = seen.emplace(duplicateKey(name, section.name), &section);
    if (!isNew) {
      Diagnostic duplicate{
          {fileName, section.line, 1},
          Severity::warning,
          code::kEdsDuplicateSection,
          msg::edsDuplicateSection(section.name),
          {{{fileName, earlier->second->line, 1}, msg::edsEarlierSection(earlier->second->name)}}};
      found.push_back(std::move(duplicate));
      earlier->second = &section;
    }
    switch (name.kind) {
      case SectionKind::object: {
        DictionaryObject object;
        object.index = name.index;
        object.sectionLine = section.line;
        object.objectType = builder.objectType(section);
        if (object.hasSubsections()) {
          builder.number(section, "subnumber", "SubNumber", 0xFF);
          if (auto compact = builder.number(section, "compactsubobj", "CompactSubObj", 0xFE)) {
            object.compactSubObj = *compact;
          }
        }
        object.entry = builder.entry(section, !object.hasSubsections() || object.compactSubObj > 0);
        dictionary.objects[name.index] = std::move(object);
        break;
      }
      case SectionKind::sub:
        builder.objectType(section);
        subs.push_back({&section, name});
        break;
      case SectionKind::names:
        names.push_back({&section, name});
        break;
      default:
        break;
    }
  }

  // Subindex sections may stand before their object's; they are read once all objects are known.
  for (const Placed& sub : subs) {
    DictionaryEntry entry = builder.entry(*sub.section, true);
    const auto object = dictionary.objects.find(sub.name.index);
    if (object != dictionary.objects.end() && object->second.hasSubsections()) {
      object->second.subs[sub.name.subindex] = std::move(entry);
    }
  }
  for (const Placed& list : names) {
    const auto object = dictionary.objects.find(list.name.index);
    if (object == dictionary.objects.end()) continue;
    for (const EdsKey& key : list.section->keys) {
      std::uint32_t subindex = 0;
      if (parseEdsNumber(key.name, &subindex) && subindex <= 0xFF) {
        object->second.compactNames[static_cast<std::uint8_t>(subindex)] = key.value;
      }
    }
  }

  std::stable_sort(found.begin(), found.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.location.line < b.location.line;
  });
  diagnostics->insert(diagnostics->end(), std::make_move_iterator(found.begin()),
                      std::make_move_iterator(found.end()));
  return dictionary;
}

}  // namespace od
