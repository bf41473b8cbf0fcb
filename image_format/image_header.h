#pragma once

#include <array>
#include <cstddef>

#include "image_layout.h"
#include "mapping_list_reader.h"

namespace image_format {

using ImageHeader = std::array<unsigned char, kImageHeaderSize>;

// Number of entries the lists give, all sections together.
std::size_t mappingEntryCount(const SectionLists& lists);

// Fills the whole header: magic "KRPX", version word 256, header size, the three counts, the
// entries of sections 0, 1 and 2 one after the other, zeros elsewhere. False, and the header
// untouched, when the lists hold more than kMaxMappingEntries values in all.
bool fillImageHeader(const SectionLists& lists, ImageHeader* header);

}  // namespace image_format
