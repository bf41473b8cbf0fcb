/*
 * Checks a mapping list against the entries of an image and appends what differs to the findings.
 * An empty, unreadable or overlong list, or an image without counts, ends the run with one
 * problem. Otherwise each section is walked in step with its part of the list, up to its first
 * difference.
 */
#include "mapping_match.h"

#include "finding.h"
#include "image_header.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "mapping_list_reader.h"
#include "text/escape.h"

namespace imginfo {

using namespace image_format;

void compareWithMapping(const ImageHead& head, std::string_view text, od::Diagnostics* findings) {
  if (text.empty()) {
    findings->push_back(problem(code::kMappingEmpty, std::string(message::kMappingEmpty)));
    return;
  }
  SectionLists lists;
  std::string badToken;
  if (!readMappingList(text, &lists, &badToken)) {
    findings->push_back(
        problem(code::kMappingParseError, message::mappingParseError(text::escapeBytes(badToken))));
    return;
  }
  if (mappingEntryCount(lists) > kMaxMappingEntries) {
    findings->push_back(
        problem(code::kMappingTooMany, message::mappingTooMany(mappingEntryCount(lists))));
    return;
  }
  if (!countSum(head)) {
    findings->push_back(
        problem(code::kNoCountsToCompare, std::string(message::kNoCountsToCompare)));
    return;
  }

  const std::vector<MappingEntry> entries = readEntries(head);
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    const std::vector<std::uint32_t>& list = lists[section];
    std::size_t position = 0;
    bool differs = false;
    for (const MappingEntry& entry : entries) {
      if (entry.section != section) continue;
      // The list has run out before the image's entries; the count check below reports that.
      if (position == list.size()) break;
      if (entry.value != list[position]) {
        findings->push_back(problem(
            code::kEntryDiffers, message::entryDiffers(entry.slot, entry.value, list[position])));
        differs = true;
        break;
      }
      ++position;
    }
    const std::uint32_t count = *wordAt(head, kCountsOffset + kWordSize * section);
    // Uses the header's count, not the number of entries walked. After a differing value it stays
    // silent, so a section gives at most one problem.
    if (!differs && count != list.size()) {
      findings->push_back(problem(
          code::kCountDiffers, message::countDiffers(kSectionNames[section], count, list.size())));
    }
  }
}

}  // namespace imginfo
