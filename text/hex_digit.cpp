/*
 * Reads digits in bases up to 16; digitsValue gives nullopt alike for empty text, a character
 * outside the base and a value over limit.
 */
#include "text/hex_digit.h"

namespace text {

std::optional<unsigned> hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

std::optional<unsigned> digitValue(char c, unsigned base) {
  const std::optional<unsigned> value = hexDigitValue(c);
  if (!value || *value >= base) return std::nullopt;
  return value;
}

std::size_t hexDigitCount(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && hexDigitValue(text[count])) ++count;
  return count;
}

std::optional<std::uint64_t> digitsValue(std::string_view digits, unsigned base,
                                         std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    // Testing the digit against limit first keeps limit - *digit from wrapping. With base 10 and
    // limit 255, value 25 accepts digit 5 (250 / 10 = 25) but not 6 (249 / 10 = 24).
    const std::optional<unsigned> digit = digitValue(c, base);
    // value * base + digit <= limit, without the product that could wrap.
    if (!digit || *digit > limit || value > (limit - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

}  // namespace text
