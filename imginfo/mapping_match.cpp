#include "mapping_match.h"

#include "image_header.h"
#include "image_layout.h"
#include "imginfo/messages.h"
#include "mapping_list_reader.h"
#include "text/escape.h"

namespace imginfo {

using namespace image_format;

std::vector<std::string> compareWithMapping(const ImageHead& head, std::string_view text) {
  if (text.empty()) return {std::string(message::kMappingEmpty)};
  SectionLists lists;
  std::string badToken;
  if (!readMappingList(text, &lists, &badToken)) {
    return {message::mappingParseError(text::escapeBytes(badToken))};
  }
  if (mappingEntryCount(lists) > kMaxMappingEntries) {
    return {message::mappingTooMany(mappingEntryCount(lists))};
  }
  if (!countSum(head)) return {std::string(message::kNoCountsToCompare)};

  const std::vector<MappingEntry> entries = readEntries(head);
  std::vector<std::string> problems;
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    const std::vector<std::uint32_t>& list = lists[section];
    std::size_t position = 0;
    bool differs = false;
    for (const MappingEntry& entry : entries) {
      if (entry.section != section) continue;
      if (position == list.size()) break;
      if (entry.value != list[position]) {
        problems.push_back(message::entryDiffers(entry.slot, entry.value, list[position]));
        differs = true;
        break;
      }
      ++position;
    }
    const std::uint32_t count = *wordAt(head, kCountsOffset + kWordSize * section);
    if (!differs && count != list.size()) {
      problems.push_back(message::countDiffers(kSectionNames[section], count, list.size()));
    }
  }
  return problems;
}

}  // namespace imginfo
