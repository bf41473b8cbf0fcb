#pragma once

#include <string>
#include <string_view>

namespace imginfo {

// The text with every byte that is not part of a well-formed UTF-8 sequence written as \xNN (upper
// case hex), so that it can stand in a JSON string. Well-formed sequences, control characters
// included, stay as they are: the JSON writer escapes those itself.
std::string escapeNonUtf8(std::string_view text);

}  // namespace imginfo
