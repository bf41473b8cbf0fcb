#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The layout of a packed image: a fixed header, then the program binary unchanged. Every number
// in the header is 32 bits little-endian.
namespace image_format {

inline constexpr std::size_t kImageHeaderSize = 512;
inline constexpr std::size_t kWordSize = 4;
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr unsigned char kMagic[] = {'K', 'R', 'P', 'X'};
inline constexpr std::size_t kVersionWordOffset = 4;
inline constexpr std::uint32_t kVersionWord = 256;  // its second byte is the VMM version byte, 1
// The VMM version byte: the second byte of the version word, rewritten by bindscan's stamp.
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

// The sections in the order of the counts: their names as imgpack and imginfo print them, and
// the keywords that select them in the mapping list.
inline constexpr const char* kSectionNames[kSectionCount] = {"Inputs", "Outputs", "In-/Outputs"};
inline constexpr std::string_view kSectionKeywords[kSectionCount] = {"in", "out", "inout"};

// An entry is the mapping value: index in bits 31 to 16, subindex in 15 to 8, width in bits in 7
// to 0.
inline constexpr std::uint32_t entryValue(unsigned index, unsigned subindex, unsigned width) {
  return (std::uint32_t{index & 0xFFFFu} << 16) | (std::uint32_t{subindex & 0xFFu} << 8) |
         std::uint32_t{width & 0xFFu};
}
inline constexpr unsigned entryIndex(std::uint32_t value) { return value >> 16; }
inline constexpr unsigned entrySubindex(std::uint32_t value) { return (value >> 8) & 0xFFu; }
inline constexpr unsigned entryWidth(std::uint32_t value) { return value & 0xFFu; }

// The widths an entry may give, in bits: those of the type words, 8, 16, 32 and 64.
inline constexpr bool isEntryWidth(unsigned width) {
  return width == 8 || width == 16 || width == 32 || width == 64;
}

}  // namespace image_format
