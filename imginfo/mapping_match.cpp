#include "mapping_match.h"

#include <cstdio>
#include <memory>

#include "image_header.h"
#include "listing.h"
#include "mapping_list_reader.h"
#include "messages.h"

namespace {

using namespace info_msg;

}  // namespace

MappingRead readMappingFile(const NativePath& path, std::string* text) {
  const host::File file = host::openFile(path, host::FileMode::readText);
  if (!file) return MappingRead::openFailed;
  // Read as imgpack reads it, so that a longer list is cut where imgpack cuts it.
  return readMappingText(file.get(), text) ? MappingRead::ok : MappingRead::readFailed;
}

std::string printableText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> compareWithMapping(const ImageHead& head, std::string_view text) {
  if (text.empty()) return {kMappingEmpty};
  SectionLists lists;
  std::string badToken;
  if (!readMappingList(text, &lists, &badToken)) {
    return {kMappingParseError + printableText(badToken)};
  }
  if (mappingEntryCount(lists) > kMaxMappingEntries) {
    return {kMappingTooManyBefore + std::to_string(mappingEntryCount(lists)) +
            kMappingTooManyAfter};
  }
  if (!countSum(head)) return {kNoCountsToCompare};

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
        problems.push_back(kEntry + std::to_string(entry.slot) + kIs + hexWord(entry.value) +
                           kInTheImage + hexWord(list[position]) + kInTheMappingList);
        differs = true;
        break;
      }
      ++position;
    }
    const std::uint32_t count = *wordAt(head, kCountsOffset + kWordSize * section);
    if (!differs && count != list.size()) {
      problems.push_back(kSectionNames[section] + (kCount + std::to_string(count)) + kInTheImage +
                         std::to_string(list.size()) + kInTheMappingList);
    }
  }
  return problems;
}
