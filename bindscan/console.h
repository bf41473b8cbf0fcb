#pragma once

#include <string_view>

namespace bindscan {

// Prints one message line and flushes it at once, so that a build log shows every fault even
// when the run is killed afterwards.
void printLine(std::string_view text);

// Prints text as it is, without a flush of its own.
void print(std::string_view text);

}  // namespace bindscan
