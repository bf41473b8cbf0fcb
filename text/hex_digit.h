#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

// The value of an ASCII hex digit of either case, 0 to 15; none for any other byte, whatever the
// locale takes for a digit.
std::optional<unsigned> hexDigitValue(char c);

// The value of c as a digit of base (2 to 16, the letters past 9 of either case); none when c is
// no digit of that base.
std::optional<unsigned> digitValue(char c, unsigned base);

// How many hex digits text begins with.
std::size_t hexDigitCount(std::string_view text);

// The value of the whole of digits in base (2 to 16), leading zeros and all; none when there are
// no digits, a byte is no digit of the base or the value exceeds limit.
std::optional<std::uint64_t> digitsValue(std::string_view digits, unsigned base,
                                         std::uint64_t limit);

}  // namespace text
