#pragma once

#include <cstdint>
#include <string>

namespace vmmsim {

// An address or offset as messages show it: 0x and lower-case hex digits, no leading zeros.
std::string hex(std::uint64_t value);

}  // namespace vmmsim
