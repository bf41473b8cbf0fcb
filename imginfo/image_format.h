#pragma once

#include <cstddef>

#include "image_header.h"

// Where the fields of a packed image's header lie, beyond what imgpack's writer shares. Every
// number is 32 bits little-endian.
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr unsigned char kMagic[] = {'K', 'R', 'P', 'X'};
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kVmmVersionOffset = 5;
inline constexpr std::size_t kHeaderSizeOffset = 8;
inline constexpr std::size_t kCountsOffset = 12;  // input, output and in-/output count in turn
inline constexpr std::size_t kSectionCount = 3;
inline constexpr std::size_t kReservedOffset = 24;
inline constexpr std::size_t kReservedSize = 8;
inline constexpr std::size_t kWordSize = 4;
