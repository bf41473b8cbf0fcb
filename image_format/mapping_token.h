#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace image_format {

// The two hexadecimal digits of an entry width in a mapping token: "08", "10", "20" or "40";
// empty for any width that is no entry width.
std::string lengthCodeOf(int widthBits);

// A token of the mapping list: "$", the index as written (its letters keep their case, so the
// numeric form of the word codec cannot serve), the subindex as two lowercase hexadecimal digits
// and the length code. Read as one hexadecimal number it is the entry's value.
std::string mappingToken(std::string_view indexText, std::int32_t subindex, int widthBits);

}  // namespace image_format
