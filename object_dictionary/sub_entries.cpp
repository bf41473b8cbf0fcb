/*
 * Stores the entries of one object as small fixed records sorted by subindex, with their texts
 * joined in one shared string. set packs an entry, appending its texts and noting their offset and
 * lengths; find searches the records and builds a full entry from the same numbers. A replaced
 * entry's texts stay in the string as counted waste until a later set rebuilds it, which moves the
 * offsets of the remaining records.
 */
#include "sub_entries.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace od {

namespace {

// One bit each, so they combine in Packed::flags. The two kHas bits tell a value that is absent
// from one that is zero or empty.
enum Flag : std::uint8_t {
  kHasDataType = 1,
  kPdoMapping = 2,
  kPdoMappingGiven = 4,
  kPdoMappingBad = 8,
  kHasDefaultValue = 16,
};

// Negative lines become 0 and lines past 4294967295 become that number, instead of wrapping round
// to a wrong line.
std::uint32_t packedLine(std::int64_t line) {
  if (line < 0) return 0;
  return static_cast<std::uint32_t>(
      std::min<std::int64_t>(line, std::numeric_limits<std::uint32_t>::max()));
}

// Widening the first operand makes the whole sum std::size_t; three full lengths give 196,605,
// past 16 bits.
std::size_t textLength(std::uint16_t name, std::uint16_t access, std::uint16_t defaultValue) {
  return std::size_t{name} + access + defaultValue;
}

// A text of 70000 bytes gets length 65535; set appends just that many, so lengths and stored bytes
// agree.
std::uint16_t packedLength(std::size_t length) {
  return static_cast<std::uint16_t>(
      std::min<std::size_t>(length, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

void SubEntries::set(std::uint8_t subindex, const DictionaryEntry& entry) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), subindex,
                             [](const Packed& e, std::uint8_t s) { return e.subindex < s; });
  const bool replaces = at != entries_.end() && at->subindex == subindex;
  if (replaces) dropTexts(*at);
  // Texts that replaced entries left behind are dropped once they are the larger part.
  if (unusedTexts_ > 0 && unusedTexts_ >= texts_.size() / 2) {
    std::string kept;
    for (Packed& other : entries_) {
      // The entry being replaced is already counted as unused, so its texts are not carried over.
      if (replaces && &other == &*at) continue;
      const std::size_t length =
          textLength(other.nameLength, other.accessLength, other.defaultLength);
      const std::uint32_t moved = static_cast<std::uint32_t>(kept.size());
      kept.append(texts_, other.textAt, length);
      other.textAt = moved;
    }
    texts_.swap(kept);
    unusedTexts_ = 0;
  }
  Packed packed{};
  packed.subindex = subindex;
  packed.sectionLine = packedLine(entry.sectionLine);
  packed.defaultValueLine = packedLine(entry.defaultValueLine);
  // Taken after any rebuild and before the appends, so it marks where the name will start. With at
  // most 256 entries and waste held to about half, offsets stay well within 32 bits.
  packed.textAt = static_cast<std::uint32_t>(texts_.size());
  const std::string& defaultValue = entry.defaultValue ? *entry.defaultValue : std::string();
  packed.nameLength = packedLength(entry.parameterName.size());
  packed.accessLength = packedLength(entry.accessText.size());
  packed.defaultLength = packedLength(defaultValue.size());
  texts_.append(entry.parameterName, 0, packed.nameLength);
  texts_.append(entry.accessText, 0, packed.accessLength);
  texts_.append(defaultValue, 0, packed.defaultLength);
  packed.dataType = entry.dataType.value_or(0);
  // Shifted by one so that 0 can mean no access; find subtracts it again.
  packed.access = entry.access ? static_cast<std::uint8_t>(*entry.access) + 1 : 0;
  packed.flags = static_cast<std::uint8_t>(
      (entry.dataType ? kHasDataType : 0) | (entry.pdoMapping ? kPdoMapping : 0) |
      (entry.pdoMappingGiven ? kPdoMappingGiven : 0) | (entry.pdoMappingBad ? kPdoMappingBad : 0) |
      (entry.defaultValue ? kHasDefaultValue : 0));
  // The position is still valid: the rebuild changes fields of the records but adds or removes
  // none. Inserting there keeps the order the searches rely on.
  if (replaces) {
    *at = packed;
  } else {
    entries_.insert(at, packed);
  }
}

std::optional<DictionaryEntry> SubEntries::find(std::uint8_t subindex) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), subindex,
                                   [](const Packed& e, std::uint8_t s) { return e.subindex < s; });
  if (at == entries_.end() || at->subindex != subindex) return std::nullopt;
  const std::string_view texts(texts_);
  DictionaryEntry entry;
  // The texts are cut out in the order set appended them, and copied, so the result outlives later
  // changes to texts_.
  entry.parameterName = std::string(texts.substr(at->textAt, at->nameLength));
  entry.accessText = std::string(texts.substr(at->textAt + at->nameLength, at->accessLength));
  if (at->flags & kHasDefaultValue) {
    entry.defaultValue = std::string(
        texts.substr(at->textAt + at->nameLength + at->accessLength, at->defaultLength));
  }
  if (at->flags & kHasDataType) entry.dataType = at->dataType;
  if (at->access != 0) entry.access = static_cast<Access>(at->access - 1);
  entry.pdoMapping = (at->flags & kPdoMapping) != 0;
  entry.pdoMappingGiven = (at->flags & kPdoMappingGiven) != 0;
  entry.pdoMappingBad = (at->flags & kPdoMappingBad) != 0;
  entry.sectionLine = at->sectionLine;
  entry.defaultValueLine = at->defaultValueLine;
  return entry;
}

std::optional<std::int64_t> SubEntries::sectionLine(std::uint8_t subindex) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), subindex,
                                   [](const Packed& e, std::uint8_t s) { return e.subindex < s; });
  if (at == entries_.end() || at->subindex != subindex) return std::nullopt;
  return at->sectionLine;
}

std::vector<std::uint8_t> SubEntries::subindexes() const {
  std::vector<std::uint8_t> result;
  result.reserve(entries_.size());
  for (const Packed& entry : entries_) result.push_back(entry.subindex);
  return result;
}

void SubEntries::clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  texts_.clear();
  texts_.shrink_to_fit();
  // A count left over would make the next set rebuild texts_ for nothing.
  unusedTexts_ = 0;
}

// Only counts the bytes; it needs the old lengths, so set calls it before overwriting the record.
void SubEntries::dropTexts(const Packed& entry) {
  unusedTexts_ += textLength(entry.nameLength, entry.accessLength, entry.defaultLength);
}

}  // namespace od
