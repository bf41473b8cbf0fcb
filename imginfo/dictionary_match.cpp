/*
 * Sets each mapping entry of an image against the object dictionary and turns the differences into
 * findings. For each entry the code decodes the packed value, lets od::fitMapping judge it,
 * reports faults of the description first, then a failed lookup or the remaining misfits. The
 * objects touched on the way are collected in one set, which addDescriptionRemarks needs complete:
 * it runs after the loop and passes on just the description findings that no entry has already
 * reported. Results and findings are appended in entry order.
 */
#include "dictionary_match.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "data_type.h"
#include "eds_messages.h"
#include "finding.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "mapping_fit.h"
#include "text/escape.h"

namespace imginfo {

using namespace image_format;

namespace {

// The description's findings that touch no entry, in line order, at most kFindingsPerCode of a
// code: the faults in objects no entry maps are warnings here.
void addDescriptionRemarks(const od::ObjectDictionary& dictionary,
                           const od::Diagnostics& descriptionFindings,
                           const std::set<std::uint32_t>& mapped, od::Diagnostics* findings) {
  // A mapped object is index and subindex packed as index << 8 | subindex, so the shift recovers
  // the index: 0x604000 gives 0x6040.
  std::set<std::uint32_t> mappedIndexes;
  for (const std::uint32_t object : mapped) mappedIndexes.insert(object >> 8);
  // Pointers into the caller's findings and the dictionary, which both outlive this call; a
  // finding is copied only once it is known to be shown.
  std::vector<const od::Diagnostic*> remaining;
  for (const od::Diagnostic& described : descriptionFindings) remaining.push_back(&described);
  for (const auto& [index, faults] : dictionary.faults) {
    for (const od::ObjectFault& fault : faults) {
      // A fault at a subindex is left to the entries only if exactly that subindex is mapped; a
      // fault of the whole object, if any of its subindexes is.
      const bool used = fault.subindex
                            ? mapped.count((std::uint32_t{index} << 8) | *fault.subindex) > 0
                            : mappedIndexes.count(index) > 0;
      if (!used) remaining.push_back(&fault.diagnostic);
    }
  }
  // Stable, so that findings on the same line keep the order of collection: the reader's own
  // before the objects' faults.
  std::stable_sort(remaining.begin(), remaining.end(),
                   [](const od::Diagnostic* a, const od::Diagnostic* b) {
                     return a->location.line < b->location.line;
                   });
  std::map<std::string, std::size_t> shown;
  // Starts from the counts the dictionary already carries, so the closing note for a code adds
  // both kinds of omission into one number.
  auto leftOut = dictionary.findingsLeftOut;
  for (const od::Diagnostic* described : remaining) {
    // The count is compared before it is raised: the first kFindingsPerCode of a code pass, and
    // the next is the first to be left out.
    if (shown[described->code]++ >= od::kFindingsPerCode) {
      ++leftOut[described->code];
      continue;
    }
    // The same finding, with its place and code, worded as a line of the listing.
    od::Diagnostic remark = *described;
    // Lowered because isProblem counts errors alone: a fault in an object the image does not use
    // must not fail the run.
    if (remark.severity == od::Severity::error) remark.severity = od::Severity::warning;
    remark.message = message::descriptionFinding(described->location.line,
                                                 text::escapeBytes(described->message));
    findings->push_back(std::move(remark));
  }
  for (const auto& [leftOutCode, count] : leftOut) {
    findings->push_back(finding(od::Severity::note, code::kFindingsLeftOut,
                                message::descriptionFindingsLeftOut(count, leftOutCode)));
  }
}

}  // namespace

std::vector<std::optional<EntryObject>> matchWithDictionary(
    const ImageHead& head, const od::ObjectDictionary& dictionary,
    const od::Diagnostics& descriptionFindings, od::Diagnostics* findings) {
  std::vector<std::optional<EntryObject>> objects;
  std::set<std::uint32_t> mapped;
  for (const MappingEntry& entry : readEntries(head)) {
    const unsigned index = entryIndex(entry.value);
    const unsigned subindex = entrySubindex(entry.value);
    const unsigned width = entryWidth(entry.value);
    // Recorded before the lookup, so an entry counts as mapped even when the dictionary does not
    // hold it.
    mapped.insert((index << 8) | subindex);
    od::Mapping mapping;
    mapping.index = static_cast<std::uint16_t>(index);
    mapping.subindex = static_cast<std::uint8_t>(subindex);
    // A width that is none of the four is a problem of the image already.
    mapping.widthBits = isEntryWidth(width) ? static_cast<int>(width) : 0;
    mapping.reads = entry.section != 1;   // inputs and in-/outputs
    mapping.writes = entry.section != 0;  // outputs and in-/outputs
    const od::MappingFit fit = od::fitMapping(dictionary, mapping);

    // Runs ahead of the lookup tests, since their continue would otherwise drop the fault that may
    // explain why an object or subindex was not found.
    for (const od::Misfit& misfit : fit.misfits) {
      if (misfit.kind != od::MisfitKind::descriptionFault) continue;
      findings->push_back(problem(
          code::kEntryObjectFault,
          message::entryFault(entry.slot, index, subindex, misfit.fault->diagnostic.location.line,
                              text::escapeBytes(misfit.fault->diagnostic.message))));
    }
    if (fit.found.outcome == od::LookupOutcome::noObject) {
      // The empty element keeps the result aligned with readEntries; jsonListing pairs the two by
      // position, so a skipped element would shift every later name.
      objects.emplace_back();
      findings->push_back(
          problem(od::code::kOdUnknownObject, message::objectMissing(entry.slot, index)));
      continue;
    }
    if (fit.found.outcome == od::LookupOutcome::noSubindex) {
      objects.emplace_back();
      findings->push_back(problem(od::code::kOdUnknownSubindex,
                                  message::subindexMissing(entry.slot, index, subindex)));
      continue;
    }

    const od::DictionaryEntry& object = fit.found.entry;
    const std::string dataType =
        object.dataType ? od::dataTypeText(*object.dataType) : std::string(message::kNoDataType);
    objects.push_back(EntryObject{object.parameterName, dataType});

    for (const od::Misfit& misfit : fit.misfits) {
      switch (misfit.kind) {
        case od::MisfitKind::unmappableType:
          findings->push_back(
              problem(od::code::kOdUnmappableType,
                      message::typeUnmappable(entry.slot, width, index, subindex, dataType)));
          break;
        case od::MisfitKind::widthDiffers:
          findings->push_back(
              problem(od::code::kOdWidthMismatch,
                      message::widthDiffers(entry.slot, width, index, subindex, dataType,
                                            od::dataTypeInfo(*object.dataType).widthBits)));
          break;
        case od::MisfitKind::accessDiffers:
          findings->push_back(
              problem(od::code::kOdAccessMismatch,
                      message::accessDiffers(entry.slot, kSectionNames[entry.section],
                                             mapping.reads, mapping.writes, index, subindex,
                                             text::escapeBytes(object.accessText))));
          break;
        case od::MisfitKind::notPdoMappable:
          findings->push_back(finding(
              od::Severity::warning, od::code::kOdNotPdoMappable,
              message::notPdoMappable(entry.slot, index, subindex, !object.pdoMappingGiven)));
          break;
        // Faults of the description land here too; the first loop has reported them.
        default:
          break;
      }
    }
  }
  addDescriptionRemarks(dictionary, descriptionFindings, mapped, findings);
  return objects;
}

}  // namespace imginfo
