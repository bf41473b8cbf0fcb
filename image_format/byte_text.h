#pragma once

#include <string>
#include <vector>

namespace image_format {

// Bytes as " 4B 52 50 58": each with a blank before it, two upper-case hexadecimal digits.
std::string hexBytes(const std::vector<unsigned char>& bytes);

// The magic as characters; bytes that are no printable character, quotes and backslashes show
// as ".".
std::string magicCharacters(const std::vector<unsigned char>& bytes);

}  // namespace image_format
