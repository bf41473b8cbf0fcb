#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dictionary_entry.h"

namespace od {

// The subindex entries of one object, packed: a description may hold 65,536 objects of 255
// subindex sections each, and an entry is mostly a few small numbers. Each entry takes 24 bytes
// and its texts; a line number past 32 bits, or a text past 64 KiB, is kept as that much.
class SubEntries {
 public:
  // Sets the subindex's entry, replacing an earlier one.
  void set(std::uint8_t subindex, const DictionaryEntry& entry);
  std::optional<DictionaryEntry> find(std::uint8_t subindex) const;
  // The line of the subindex's section header, without building its entry.
  std::optional<std::int64_t> sectionLine(std::uint8_t subindex) const;
  // The subindexes that have an entry, in rising order.
  std::vector<std::uint8_t> subindexes() const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear();

 private:
  struct Packed {
    std::uint32_t sectionLine;
    std::uint32_t defaultValueLine;
    std::uint32_t textAt;  // ParameterName, AccessType, DefaultValue one after the other in texts_
    std::uint16_t nameLength;
    std::uint16_t accessLength;
    std::uint16_t defaultLength;
    std::uint16_t dataType;
    std::uint8_t subindex;
    std::uint8_t access;  // Access + 1; 0 for none
    std::uint8_t flags;
  };

  void dropTexts(const Packed& entry);

  std::vector<Packed> entries_;  // in rising subindex order
  std::string texts_;
  std::size_t unusedTexts_ = 0;  // bytes of texts_ that replaced entries left behind
};

}  // namespace od
