/*
 * Checks both byte-to-text functions against small tables, including empty input, which must give
 * empty text.
 */
#include "byte_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace image_format {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(HexBytes, EachByteWithABlankInFront) {
  // 0x00 and 0x0F show that a leading zero is kept.
  const std::pair<Bytes, std::string> table[] = {
      {{}, ""},
      {{0x4B, 0x52, 0x50, 0x58}, " 4B 52 50 58"},
      {{0x00, 0x0F, 0xA0, 0xFF}, " 00 0F A0 FF"},
  };
  for (const auto& [bytes, text] : table) EXPECT_EQ(hexBytes(bytes), text) << text;
}

TEST(MagicCharacters, PrintableCharactersAndDotsForTheRest) {
  // 0x7F lies just past '~' (0x7E), the last printable ASCII character; 0xC3 lies outside ASCII.
  const std::pair<Bytes, std::string> table[] = {
      {{'K', 'R', 'P', 'X'}, "KRPX"},
      {{0x00, '\n', 0x7F, 0xC3}, "...."},
      {{'"', '\\', ' ', '~'}, ".. ~"},
      {{}, ""},
  };
  for (const auto& [bytes, text] : table) EXPECT_EQ(magicCharacters(bytes), text) << text;
}

}  // namespace
}  // namespace image_format
