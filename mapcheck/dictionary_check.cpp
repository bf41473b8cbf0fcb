/*
 * Checks one mapped object of a source statement against the device description and turns what
 * does not fit into diagnostics. The judgement comes from od::fitMapping; the code here chooses
 * the column, message, hint and notes for each misfit. Faults of the description are reported
 * first, then a failed lookup ends the check, and only an entry that was found goes on to the
 * remaining misfits and fills the resolved object. The helpers at the top word the notes and
 * hints.
 */
#include "dictionary_check.h"

#include <set>

#include "data_type.h"
#include "mapcheck/messages.h"
#include "mapping_fit.h"
#include "statement/type_word.h"

namespace mapcheck {

namespace {

// Every code not listed, 0x7 included, reads as a VAR.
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
  // The set sorts the subindexes and drops duplicates, such as one given both by its own section
  // and by compactSubObj; the grouping into runs below relies on that order.
  std::set<unsigned> present;
  for (const std::uint8_t sub : object.subs.subindexes()) present.insert(sub);
  if (object.compactSubObj > 0) {
    // The range includes both 0 and compactSubObj. The counter is wider than a byte, so the loop
    // also ends when the limit is 255.
    for (unsigned sub = 0; sub <= object.compactSubObj; ++sub) present.insert(sub);
  }
  if (present.empty()) return "no subindexes";
  std::string text = present.size() == 1 ? "subindex " : "subindexes ";
  auto at = present.begin();
  bool first = true;
  // Each pass takes one run of consecutive subindexes: 0, 1, 2, 3, 4, 6 gives begin 0 and end 4,
  // then 6 alone, so "0 to 4, 6". A run of just two is written as a pair, "0, 1".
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
  // Expects decimal digits only. "10" reads as 16 against 10 and gives 16; "9" reads the same both
  // ways and gives -1, as does an empty text.
  long value = 0;
  long decimal = 0;
  for (const char c : digits) {
    value = value * 16 + (c - '0');
    decimal = decimal * 10 + (c - '0');
    // Leaving here also keeps both sums from overflowing on a long run of digits: "100" stops at
    // 256.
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

// Appends to diagnostics and keeps what is already there. When the object or subindex is not
// found, resolved stays untouched, so the caller must set its starting state.
void checkAgainstDictionary(const MappedObject& mapped, const od::ObjectDictionary& dictionary,
                            const std::string& edsFile, Diagnostics* diagnostics,
                            std::optional<ResolvedObject>* resolved) {
  od::Mapping mapping;
  mapping.index = mapped.index;
  mapping.subindex = mapped.subindex;
  mapping.widthBits = mapped.widthBits;
  mapping.isSigned = statement::isSignedTypeWord(mapped.typeWord);
  mapping.reads = mapped.reads;
  mapping.writes = mapped.writes;
  const od::MappingFit fit = od::fitMapping(dictionary, mapping);
  const std::string object = msg::object(mapped.index, mapped.subindex);
  auto at = [&](std::int64_t column) { return Location{mapped.file, mapped.line, column}; };

  // A fault of the description in the object: the statement cannot be judged on it.
  for (const od::Misfit& misfit : fit.misfits) {
    // This pass runs before the lookup outcome is looked at, so a fault is reported even when no
    // entry was found. The fault pointer is followed unchecked: a misfit of this kind must carry
    // one.
    if (misfit.kind != od::MisfitKind::descriptionFault) continue;
    const Diagnostic& fault = misfit.fault->diagnostic;
    // The error stands at the statement's index under the fault's own code, while the note leads
    // to the place in the description.
    diagnostics->push_back({at(mapped.indexColumn),
                            Severity::error,
                            fault.code,
                            msg::odFaultyObject(object),
                            {{fault.location, fault.message}}});
  }

  if (fit.found.outcome == od::LookupOutcome::noObject) {
    diagnostics->push_back({at(mapped.indexColumn),
                            Severity::error,
                            code::kOdUnknownObject,
                            msg::odUnknownObject(mapped.index),
                            {}});
    return;
  }
  // The object exists here, so its section can be shown with the subindexes it does have.
  if (fit.found.outcome == od::LookupOutcome::noSubindex) {
    const od::DictionaryObject& owner = *fit.found.object;
    Diagnostic missing{at(mapped.subindexColumn),
                       Severity::error,
                       code::kOdUnknownSubindex,
                       msg::odUnknownSubindex(mapped.index, mapped.subindex),
                       {}};
    missing.notes.push_back({{edsFile, owner.sectionLine, 1},
                             msg::odObject(owner.entry.parameterName, objectKind(owner.objectType),
                                           subindexList(owner))});
    const long hex = hexReading(mapped.subindexText);
    // The hint is given only if the hex reading leads to an existing entry: for a subindex written
    // 10, subindex 16 is looked up. The cast loses nothing, as hexReading gives at most 0xFF.
    if (hex >= 0 && dictionary.lookup(mapped.index, static_cast<std::uint8_t>(hex)).outcome ==
                        od::LookupOutcome::found) {
      missing.notes.push_back({at(mapped.subindexColumn), msg::odDecimalSubindex(hex)});
    }
    diagnostics->push_back(std::move(missing));
    return;
  }

  const od::DictionaryEntry& entry = fit.found.entry;
  // "missing" is for the messages only; the resolved object below keeps the optional type and the
  // access text as they are.
  const std::string dataType = entry.dataType ? od::dataTypeText(*entry.dataType) : "missing";
  const std::string access = entry.accessText.empty() ? "missing" : entry.accessText;
  const Note entryNote{{edsFile, entry.sectionLine, 1},
                       msg::odEntry(entry.parameterName, dataType, access)};
  // A hint, if there is one, comes before the note on the dictionary entry, which closes every
  // diagnostic made here.
  auto report = [&](std::int64_t column, Severity severity, const char* code, std::string message,
                    std::string hint) {
    Diagnostic diagnostic{at(column), severity, code, std::move(message), {}};
    if (!hint.empty()) diagnostic.notes.push_back({at(column), std::move(hint)});
    diagnostic.notes.push_back(entryNote);
    diagnostics->push_back(std::move(diagnostic));
  };

  // Filled from the entry before the misfits are gone through and handed over at the end even if
  // some of them are errors.
  ResolvedObject result;
  result.index = mapped.index;
  result.subindex = mapped.subindex;
  result.parameterName = entry.parameterName;
  result.dataType = entry.dataType;
  result.accessType = entry.accessText;
  result.pdoMapping = entry.pdoMapping;
  result.section = {edsFile, entry.sectionLine, 1};
  // Without a data type the width is 0 for the messages, and the result's widthBits keeps its
  // default.
  const int typeWidth = entry.dataType ? od::dataTypeInfo(*entry.dataType).widthBits : 0;
  if (entry.dataType) result.widthBits = typeWidth;

  for (const od::Misfit& misfit : fit.misfits) {
    switch (misfit.kind) {
      case od::MisfitKind::unmappableType:
        report(mapped.typeColumn, misfit.severity, code::kOdUnmappableType,
               msg::odUnmappable(object, dataType), "");
        break;
      case od::MisfitKind::widthDiffers:
        report(mapped.typeColumn, misfit.severity, code::kOdWidthMismatch,
               msg::odWidth(mapped.typeWord, mapped.widthBits, object, dataType, typeWidth),
               msg::hintWidth(typeWidth));
        break;
      case od::MisfitKind::signedOntoUnsigned:
        // The hint names the word for the dictionary's width, not the statement's: a typeWidth of
        // 16 gives U16 here and S16 in the opposite case.
        report(mapped.typeColumn, misfit.severity, code::kOdKindMismatch,
               msg::odSigned(mapped.typeWord, object, dataType),
               msg::hintKind(kindWord(typeWidth, false)));
        break;
      case od::MisfitKind::unsignedOntoSigned:
        report(mapped.typeColumn, misfit.severity, code::kOdKindMismatch,
               msg::odUnsigned(mapped.typeWord, object, dataType),
               msg::hintKind(kindWord(typeWidth, true)));
        break;
      case od::MisfitKind::notInteger:
        // Reads the data type without a check, so this kind of misfit must come only with an entry
        // that has one. Whatever is not real gets the boolean hint.
        report(mapped.typeColumn, misfit.severity, code::kOdKindMismatch,
               msg::odNotInteger(mapped.typeWord, object, dataType),
               od::dataTypeInfo(*entry.dataType).kind == od::DataKind::real ? msg::kHintReal
                                                                            : msg::kHintBoolean);
        break;
      case od::MisfitKind::accessDiffers: {
        // Reading and writing together make "inout", reading alone "input"; anything that does not
        // read counts as "output".
        const char* direction = mapped.reads ? (mapped.writes ? "inout" : "input") : "output";
        const char* needs = mapped.reads ? (mapped.writes ? "read and write" : "read") : "write";
        report(mapped.directionColumn, misfit.severity, code::kOdAccessMismatch,
               msg::odAccess(direction, needs, object, access), "");
        break;
      }
      case od::MisfitKind::notPdoMappable:
        // The flag tells the message whether the description leaves the PDO mapping key out or
        // gives it.
        report(mapped.indexColumn, misfit.severity, code::kOdNotPdoMappable,
               msg::odNotPdoMappable(object, !entry.pdoMappingGiven), "");
        break;
      // Description faults end up here; the first pass has already reported them.
      default:
        break;
    }
  }
  *resolved = result;
}

}  // namespace mapcheck
