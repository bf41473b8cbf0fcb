#include "dictionary_match.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "data_type.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "mapping_fit.h"
#include "text/escape.h"

namespace imginfo {

using namespace image_format;

namespace {

// The description's findings that touch no entry, in line order, at most kFindingsPerCode of a
// code: the faults in objects no entry maps are warnings here.
void addDescriptionRemarks(const od::ObjectDictionary& dictionary, const od::Diagnostics& findings,
                           const std::set<std::uint32_t>& mapped, DictionaryMatch* match) {
  std::set<std::uint32_t> mappedIndexes;
  for (const std::uint32_t object : mapped) mappedIndexes.insert(object >> 8);
  std::vector<const od::Diagnostic*> remaining;
  for (const od::Diagnostic& finding : findings) remaining.push_back(&finding);
  for (const auto& [index, faults] : dictionary.faults) {
    for (const od::ObjectFault& fault : faults) {
      const bool used = fault.subindex
                            ? mapped.count((std::uint32_t{index} << 8) | *fault.subindex) > 0
                            : mappedIndexes.count(index) > 0;
      if (!used) remaining.push_back(&fault.diagnostic);
    }
  }
  std::stable_sort(remaining.begin(), remaining.end(),
                   [](const od::Diagnostic* a, const od::Diagnostic* b) {
                     return a->location.line < b->location.line;
                   });
  std::map<std::string, std::size_t> shown;
  auto leftOut = dictionary.findingsLeftOut;
  for (const od::Diagnostic* finding : remaining) {
    if (shown[finding->code]++ >= od::kFindingsPerCode) {
      ++leftOut[finding->code];
      continue;
    }
    match->remarks.push_back(
        {finding->severity == od::Severity::note,
         message::descriptionFinding(finding->location.line, text::escapeBytes(finding->message))});
  }
  for (const auto& [code, count] : leftOut) {
    match->remarks.push_back({true, message::descriptionFindingsLeftOut(count, code)});
  }
}

}  // namespace

DictionaryMatch matchWithDictionary(const ImageHead& head, const od::ObjectDictionary& dictionary,
                                    const od::Diagnostics& findings) {
  DictionaryMatch match;
  std::set<std::uint32_t> mapped;
  for (const MappingEntry& entry : readEntries(head)) {
    const unsigned index = entryIndex(entry.value);
    const unsigned subindex = entrySubindex(entry.value);
    const unsigned width = entryWidth(entry.value);
    mapped.insert((index << 8) | subindex);
    od::Mapping mapping;
    mapping.index = static_cast<std::uint16_t>(index);
    mapping.subindex = static_cast<std::uint8_t>(subindex);
    // A width that is none of the four is a problem of the image already.
    mapping.widthBits = image_format::isEntryWidth(width) ? static_cast<int>(width) : 0;
    mapping.reads = entry.section != 1;   // inputs and in-/outputs
    mapping.writes = entry.section != 0;  // outputs and in-/outputs
    const od::MappingFit fit = od::fitMapping(dictionary, mapping);

    for (const od::Misfit& misfit : fit.misfits) {
      if (misfit.kind != od::MisfitKind::descriptionFault) continue;
      match.problems.push_back(
          message::entryFault(entry.slot, index, subindex, misfit.fault->diagnostic.location.line,
                              text::escapeBytes(misfit.fault->diagnostic.message)));
    }
    if (fit.found.outcome == od::LookupOutcome::noObject) {
      match.objects.emplace_back();
      match.problems.push_back(message::objectMissing(entry.slot, index));
      continue;
    }
    if (fit.found.outcome == od::LookupOutcome::noSubindex) {
      match.objects.emplace_back();
      match.problems.push_back(message::subindexMissing(entry.slot, index, subindex));
      continue;
    }

    const od::DictionaryEntry& object = fit.found.entry;
    const std::string dataType =
        object.dataType ? od::dataTypeText(*object.dataType) : std::string(message::kNoDataType);
    match.objects.push_back(EntryObject{object.parameterName, dataType});

    for (const od::Misfit& misfit : fit.misfits) {
      switch (misfit.kind) {
        case od::MisfitKind::unmappableType:
          match.problems.push_back(
              message::typeUnmappable(entry.slot, width, index, subindex, dataType));
          break;
        case od::MisfitKind::widthDiffers:
          match.problems.push_back(
              message::widthDiffers(entry.slot, width, index, subindex, dataType,
                                    od::dataTypeInfo(*object.dataType).widthBits));
          break;
        case od::MisfitKind::accessDiffers:
          match.problems.push_back(message::accessDiffers(
              entry.slot, kSectionNames[entry.section], mapping.reads, mapping.writes, index,
              subindex, text::escapeBytes(object.accessText)));
          break;
        case od::MisfitKind::notPdoMappable:
          match.remarks.push_back({false, message::notPdoMappable(entry.slot, index, subindex,
                                                                  !object.pdoMappingGiven)});
          break;
        default:
          break;
      }
    }
  }
  addDescriptionRemarks(dictionary, findings, mapped, &match);
  return match;
}

}  // namespace imginfo
