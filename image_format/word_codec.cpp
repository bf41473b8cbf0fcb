/*
 * Converts between a number and its four stored bytes by shifts, so the result does not depend on
 * the machine's byte order.
 */
#include "word_codec.h"

#include "image_layout.h"

namespace image_format {

void storeWord(unsigned char* bytes, std::uint32_t value) {
  for (std::size_t byte = 0; byte < kWordSize; ++byte) {
    bytes[byte] = static_cast<unsigned char>(value >> (8 * byte));
  }
}

std::uint32_t loadWord(const unsigned char* bytes) {
  std::uint32_t value = 0;
  // Runs from byte 3 down to byte 0, so the first byte ends up lowest.
  for (std::size_t byte = kWordSize; byte-- > 0;) value = (value << 8) | bytes[byte];
  return value;
}

}  // namespace image_format
