/*
 * Turns raw bytes into message text with a fixed width per byte: three characters in hexBytes, one
 * in magicCharacters.
 */
#include "byte_text.h"

#include <cstdio>

namespace image_format {

std::string hexBytes(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    // A blank, two digits and the terminating NUL: 0x0F gives " 0F".
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02X", byte);
    text += digits;
  }
  return text;
}

std::string magicCharacters(const std::vector<unsigned char>& bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    text +=
        byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' ? static_cast<char>(byte) : '.';
  }
  return text;
}

}  // namespace image_format
