#pragma once

#include <array>
#include <cstddef>

#include "mapping_list_reader.h"

// The fixed head of a packed image; the program binary follows it unchanged. Every number in it
// is 32 bits little-endian.
inline constexpr std::size_t kImageHeaderSize = 512;
inline constexpr std::size_t kWordSize = 4;
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr unsigned char kMagic[] = {'K', 'R', 'P', 'X'};
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kVmmVersionOffset = 5;
inline constexpr std::size_t kHeaderSizeOffset = 8;
inline constexpr std::size_t kCountsOffset = 12;  // input, output and in-/output count in turn
inline constexpr std::size_t kSectionCount = 3;
inline constexpr std::size_t kReservedOffset = 24;
inline constexpr std::size_t kReservedSize = 8;
inline constexpr std::size_t kEntryTableOffset = 32;
// The entry table runs to the end of the header, one word per entry.
inline constexpr std::size_t kMaxMappingEntries =
    (kImageHeaderSize - kEntryTableOffset) / kWordSize;

using ImageHeader = std::array<unsigned char, kImageHeaderSize>;

// Number of entries the lists give, all sections together.
std::size_t mappingEntryCount(const SectionLists& lists);

// Fills the whole header: magic "KRPX", version word 256, header size, the three counts, the
// entries of sections 0, 1 and 2 one after the other, zeros elsewhere. Every number is stored as
// 32 bits little-endian. False, and the header untouched, when the lists hold more than
// kMaxMappingEntries values in all.
bool fillImageHeader(const SectionLists& lists, ImageHeader* header);
