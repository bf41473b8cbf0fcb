#pragma once

#include <string>
#include <string_view>

namespace imginfo {

// The text with each control character written as \xNN, so that a name or a token from a file
// stays on its line and cannot pass for a line of the listing.
std::string printableText(std::string_view text);

}  // namespace imginfo
