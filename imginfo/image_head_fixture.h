#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary_diagnostic.h"
#include "image_header_reader.h"
#include "image_layout.h"

// Headers built in memory for the unit tests, so that each case changes only what it is about.
namespace imginfo::fixture {

inline void put(image_format::ImageHead& head, std::size_t offset, std::uint32_t value) {
  for (std::size_t byte = 0; byte < 4; ++byte) {
    head.bytes[offset + byte] = static_cast<unsigned char>(value >> (8 * byte));
  }
}

// A sound header of one input entry, $60400010, of a regular file with 100 bytes of binary behind
// it.
inline image_format::ImageHead soundHead() {
  using namespace image_format;
  ImageHead head;
  head.bytes.assign(kImageHeaderSize, 0);
  head.fileSize = kImageHeaderSize + 100;
  for (std::size_t i = 0; i < sizeof kMagic; ++i) head.bytes[kMagicOffset + i] = kMagic[i];
  put(head, kVersionWordOffset, kVersionWord);
  put(head, kHeaderSizeOffset, kImageHeaderSize);
  put(head, kCountsOffset, 1);
  put(head, kEntryTableOffset, entryValue(0x6040, 0, 16));
  return head;
}

// The sentences of the findings, in their order.
inline std::vector<std::string> sentencesOf(const od::Diagnostics& findings) {
  std::vector<std::string> sentences;
  for (const od::Diagnostic& finding : findings) sentences.push_back(finding.message);
  return sentences;
}

}  // namespace imginfo::fixture
