#pragma once

#include <cstdint>

namespace image_format {

// A 32-bit number as the image stores it: four bytes, least significant first.
void storeWord(unsigned char* bytes, std::uint32_t value);
std::uint32_t loadWord(const unsigned char* bytes);

}  // namespace image_format
