#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// A space or a tab: the white space within a line of a source, a description or a scenario.
bool isBlank(char c);

// The first position from at on that holds no blank; the size of text when blanks run to its end.
std::size_t skipBlanks(std::string_view text, std::size_t at);

// The text without its leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

}  // namespace text
