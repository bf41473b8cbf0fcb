#pragma once

#include <string>
#include <string_view>

namespace bindscan {

// The width in bits of a type word: 8, 16, 32 or 64; 0 for any other text.
int widthOfTypeWord(std::string_view word);

// The two hexadecimal digits of a width in the mapping list: "08", "10", "20" or "40".
std::string lengthCodeOf(int widthBits);

}  // namespace bindscan
