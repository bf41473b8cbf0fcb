/*
 * Builds the text of a mapping list token from its parts, with each number padded to two
 * hexadecimal digits so that the digits line up with the fields of an entry value.
 */
#include "mapping_token.h"

#include <cstdio>

#include "image_layout.h"

namespace image_format {

std::string lengthCodeOf(int widthBits) {
  // Negative widths are sorted out before the cast to unsigned.
  if (widthBits < 0 || !isEntryWidth(static_cast<unsigned>(widthBits))) return {};
  char code[16];
  std::snprintf(code, sizeof code, "%.2X", static_cast<unsigned>(widthBits));
  return code;
}

std::string mappingToken(std::string_view indexText, std::int32_t subindex, int widthBits) {
  char subindexDigits[16];
  // The precision pads but does not cut, so a subindex must lie in 0 to 255 to take two digits.
  std::snprintf(subindexDigits, sizeof subindexDigits, "%.2x", static_cast<unsigned>(subindex));
  std::string token = "$";
  token += indexText;
  token += subindexDigits;
  token += lengthCodeOf(widthBits);
  return token;
}

}  // namespace image_format
