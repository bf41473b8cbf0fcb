#pragma once

#include <cstddef>
#include <string_view>

namespace statement {

// The line without its leading and trailing white space, as the scan trims every source line;
// leading receives the number of bytes trimmed in front.
std::string_view trimLine(std::string_view line, std::size_t* leading);

}  // namespace statement
