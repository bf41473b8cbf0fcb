#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io_result.h"

namespace image_format {

// What a reader knows of an image: its header bytes and its size. The file may be short or corrupt,
// so nothing here trusts a number read from it to index anything.
struct ImageHead {
  std::vector<unsigned char> bytes;  // the first bytes of the file, at most the header's 512
  // From the file system; unknown for a file that is not a regular file (a device, a FIFO), which
  // may never end.
  std::optional<std::uint64_t> fileSize;
};

// Reads the header bytes of the file with that UTF-8 name, and nothing beyond them. False when
// the file cannot be opened or read.
bool readImageHead(const std::string& name, ImageHead* head, host::IoResult* error);

// The bytes of [offset, offset + length) that the file holds: fewer, or none, at its end.
std::vector<unsigned char> bytesAt(const ImageHead& head, std::size_t offset, std::size_t length);

// The 32-bit little-endian number at offset, when the file holds all four of its bytes.
std::optional<std::uint32_t> wordAt(const ImageHead& head, std::size_t offset);

// Whether the bytes the file holds of the magic are the magic's: a file cut short within it still
// counts as a packed image. Nothing else of a file without it is read as a header.
bool holdsMagic(const ImageHead& head);

// The three counts, when the file holds them.
std::optional<std::uint64_t> countSum(const ImageHead& head);

// Number of entry-table slots that the counts claim, capped at the table's capacity.
std::size_t usedSlots(const ImageHead& head);

// One entry of the table, with the section that the counts give its slot.
struct MappingEntry {
  std::size_t slot = 0;
  std::size_t section = 0;
  std::uint32_t value = 0;
};

// The entries that the counts claim and the file holds in full, in slot order.
std::vector<MappingEntry> readEntries(const ImageHead& head);

}  // namespace image_format
