#pragma once

#include <string>
#include <string_view>

namespace text {

// The text with the ASCII capitals in lower case, every other byte as it is: the words it compares
// are ASCII, and the locale's idea of case must not count.
std::string lowerCase(std::string_view text);

}  // namespace text
