#pragma once

#include <array>
#include <cstddef>

#include "mapping_list_reader.h"

// The fixed head of a packed image; the program binary follows it unchanged.
inline constexpr std::size_t kImageHeaderSize = 512;
inline constexpr std::size_t kEntryTableOffset = 32;
// The entry table runs to the end of the header, 4 bytes per entry.
inline constexpr std::size_t kMaxMappingEntries = (kImageHeaderSize - kEntryTableOffset) / 4;

using ImageHeader = std::array<unsigned char, kImageHeaderSize>;

// Number of entries the lists give, all sections together.
std::size_t mappingEntryCount(const SectionLists& lists);

// Fills the whole header: magic "KRPX", version word 256, header size, the three counts, the
// entries of sections 0, 1 and 2 one after the other, zeros elsewhere. Every number is stored as
// 32 bits little-endian. False, and the header untouched, when the lists hold more than
// kMaxMappingEntries values in all.
bool fillImageHeader(const SectionLists& lists, ImageHeader* header);
