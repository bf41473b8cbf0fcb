#pragma once

#include <string>

namespace text {

// The value as "0x" and at least digits upper-case hexadecimal digits: "0x6040", "0x00".
std::string hexNumber(unsigned value, int digits);

}  // namespace text
