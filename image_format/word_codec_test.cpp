/*
 * Stores sample numbers, compares each byte with the expected order and loads the number back.
 */
#include "word_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace image_format {
namespace {

TEST(WordCodec, LeastSignificantByteFirst) {
  unsigned char bytes[4] = {};
  // 0x60400010 has four bytes that are not all alike, so a wrong order shows; 256 sets only the
  // second byte.
  for (const auto& [value, expected] : std::vector<std::pair<std::uint32_t, std::array<int, 4>>>{
           {0x60400010u, {0x10, 0x00, 0x40, 0x60}},
           {256u, {0x00, 0x01, 0x00, 0x00}},
           {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}},
           {0u, {0, 0, 0, 0}},
       }) {
    storeWord(bytes, value);
    for (std::size_t at = 0; at < 4; ++at) EXPECT_EQ(bytes[at], expected[at]) << value;
    EXPECT_EQ(loadWord(bytes), value);
  }
}

}  // namespace
}  // namespace image_format
