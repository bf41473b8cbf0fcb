#include "dictionary_check.h"

#include <set>

#include "data_type.h"
#include "mapcheck/messages.h"
#include "mapping_fit.h"

namespace mapcheck {

namespace {

const char* objectKind(std::uint32_t objectType) {
  switch (objectType) {
    case 0x2:
      return "a DOMAIN";
    case 0x5:
      return "a DEFTYPE";
    case 0x6:
      return "a DEFSTRUCT";
    case 0x8:
      return "an ARRAY";
    case 0x9:
      return "a RECORD";
    default:
      return "a VAR";
  }
}

// "subindex 0 only", "subindexes 0 to 4, 6", "no subindexes".
std::string subindexList(const od::DictionaryObject& object) {
  if (!object.hasSubsections()) return "subindex 0 only";
  std::set<unsigned> present;
  for (const auto& sub : object.subs) present.insert(sub.first);
  if (object.compactSubObj > 0) {
    for (unsigned sub = 0; sub <= object.compactSubObj; ++sub) present.insert(sub);
  }
  if (present.empty()) return "no subindexes";
  std::string text = present.size() == 1 ? "subindex " : "subindexes ";
  auto at = present.begin();
  bool first = true;
  while (at != present.end()) {
    unsigned begin = *at;
    unsigned end = begin;
    while (++at != present.end() && *at == end + 1) ++end;
    if (!first) text += ", ";
    first = false;
    text += std::to_string(begin);
    if (end > begin) text += (end == begin + 1 ? ", " : " to ") + std::to_string(end);
  }
  return text;
}

// The hex reading of a decimal subindex's digits, when it differs from the decimal one and fits
// a byte; -1 otherwise.
long hexReading(std::string_view digits) {
  long value = 0;
  long decimal = 0;
  for (const char c : digits) {
    value = value * 16 + (c - '0');
    decimal = decimal * 10 + (c - '0');
    if (value > 0xFF) return -1;
  }
  return value != decimal ? value : -1;
}

const char* kindWord(int width, bool isSigned) {
  switch (width) {
    case 8:
      return isSigned ? "S08" : "U08";
    case 16:
      return isSigned ? "S16" : "U16";
    case 32:
      return isSigned ? "S32" : "U32";
    default:
      return isSigned ? "S64" : "U64";
  }
}

}  // namespace

void checkAgainstDictionary(const MappedObject& mapped, const od::ObjectDictionary& dictionary,
                            const std::string& edsFile, Diagnostics* diagnostics,
                            std::optional<ResolvedObject>* resolved) {
  const od::LookupResult found = dictionary.lookup(mapped.index, mapped.subindex);
  const std::string object = msg::object(mapped.index, mapped.subindex);
  auto at = [&](std::int64_t column) { return Location{mapped.file, mapped.line, column}; };

  if (found.outcome == od::LookupOutcome::noObject) {
    diagnostics->push_back({at(mapped.indexColumn),
                            Severity::error,
                            code::kOdUnknownObject,
                            msg::odUnknownObject(mapped.index),
                            {}});
    return;
  }
  if (found.outcome == od::LookupOutcome::noSubindex) {
    const od::DictionaryObject& owner = *found.object;
    Diagnostic missing{at(mapped.subindexColumn),
                       Severity::error,
                       code::kOdUnknownSubindex,
                       msg::odUnknownSubindex(mapped.index, mapped.subindex),
                       {}};
    missing.notes.push_back({{edsFile, owner.sectionLine, 1},
                             msg::odObject(owner.entry.parameterName, objectKind(owner.objectType),
                                           subindexList(owner))});
    const long hex = hexReading(mapped.subindexText);
    if (hex >= 0 && dictionary.lookup(mapped.index, static_cast<std::uint8_t>(hex)).outcome ==
                        od::LookupOutcome::found) {
      missing.notes.push_back({at(mapped.subindexColumn), msg::odDecimalSubindex(hex)});
    }
    diagnostics->push_back(std::move(missing));
    return;
  }

  const od::DictionaryEntry& entry = found.entry;
  const std::string dataType = entry.dataType ? od::dataTypeText(*entry.dataType) : "missing";
  const std::string access = entry.accessText.empty() ? "missing" : entry.accessText;
  const Note entryNote{{edsFile, entry.sectionLine, 1},
                       msg::odEntry(entry.parameterName, dataType, access)};
  auto report = [&](std::int64_t column, Severity severity, const char* code, std::string message,
                    std::string hint) {
    Diagnostic diagnostic{at(column), severity, code, std::move(message), {}};
    if (!hint.empty()) diagnostic.notes.push_back({at(column), std::move(hint)});
    diagnostic.notes.push_back(entryNote);
    diagnostics->push_back(std::move(diagnostic));
  };

  ResolvedObject result;
  result.index = mapped.index;
  result.subindex = mapped.subindex;
  result.parameterName = entry.parameterName;
  result.dataType = entry.dataType;
  result.accessType = entry.accessText;
  result.pdoMapping = entry.pdoMapping;
  result.section = {edsFile, entry.sectionLine, 1};

  if (entry.dataType) {
    const od::DataTypeInfo info = od::dataTypeInfo(*entry.dataType);
    result.widthBits = info.widthBits;
    if (mapped.widthBits > 0) {
      const bool isSigned = mapped.typeWord[0] == 'S' || mapped.typeWord == "INT";
      const od::WidthFit fit = od::widthFit(*entry.dataType, mapped.widthBits);
      if (fit == od::WidthFit::unmappable) {
        report(mapped.typeColumn, Severity::error, code::kOdUnmappableType,
               msg::odUnmappable(object, dataType), "");
      } else if (fit == od::WidthFit::differs) {
        report(mapped.typeColumn, Severity::error, code::kOdWidthMismatch,
               msg::odWidth(mapped.typeWord, mapped.widthBits, object, dataType, info.widthBits),
               msg::hintWidth(info.widthBits));
      } else if (info.kind == od::DataKind::unsignedInteger && isSigned) {
        report(mapped.typeColumn, Severity::warning, code::kOdKindMismatch,
               msg::odSigned(mapped.typeWord, object, dataType),
               msg::hintKind(kindWord(info.widthBits, false)));
      } else if (info.kind == od::DataKind::signedInteger && !isSigned) {
        report(mapped.typeColumn, Severity::warning, code::kOdKindMismatch,
               msg::odUnsigned(mapped.typeWord, object, dataType),
               msg::hintKind(kindWord(info.widthBits, true)));
      } else if (info.kind == od::DataKind::real || info.kind == od::DataKind::boolean) {
        report(mapped.typeColumn, Severity::warning, code::kOdKindMismatch,
               msg::odNotInteger(mapped.typeWord, object, dataType),
               info.kind == od::DataKind::real ? msg::kHintReal : msg::kHintBoolean);
      }
    }
  }

  if (entry.access && !od::accessFits(*entry.access, mapped.reads, mapped.writes)) {
    const char* direction = mapped.reads ? (mapped.writes ? "inout" : "input") : "output";
    const char* needs = mapped.reads ? (mapped.writes ? "read and write" : "read") : "write";
    report(mapped.directionColumn, Severity::error, code::kOdAccessMismatch,
           msg::odAccess(direction, needs, object, access), "");
  }

  if (!entry.pdoMapping && !entry.pdoMappingBad) {
    report(mapped.indexColumn, Severity::warning, code::kOdNotPdoMappable,
           msg::odNotPdoMappable(object, !entry.pdoMappingGiven), "");
  }
  *resolved = result;
}

}  // namespace mapcheck
