/*
 * Works on integers of up to eight bytes held in 64 bits, extended by sign or by zeros to match
 * their type. loadValue and parseValue produce this form, and comparison, decimal text and
 * plotting rely on it. storeValue and hexText cut the extension off again.
 */
#include "value.h"

#include <charconv>
#include <limits>
#include <optional>

#include "text/hex_digit.h"

namespace vmmsim {

std::uint64_t widthMask(ValueType type) {
  // Shifting a 64-bit value by 64 is undefined, hence the separate case; a size of 2 gives 0xFFFF.
  return type.size >= 8 ? std::numeric_limits<std::uint64_t>::max()
                        : (std::uint64_t{1} << (type.size * 8)) - 1;
}

std::uint64_t extendValue(ValueType type, std::uint64_t bits) {
  const std::uint64_t mask = widthMask(type);
  bits &= mask;
  // (mask >> 1) + 1 is the sign bit: for S16 it is 0x8000, so 0x8000 becomes 0xFFFFFFFFFFFF8000,
  // which reads as -32768.
  if (type.isSigned && type.size < 8 && (bits & ((mask >> 1) + 1)) != 0) bits |= ~mask;
  return bits;
}

std::uint64_t loadValue(ValueType type, const unsigned char* bytes) {
  std::uint64_t bits = 0;
  // Little-endian: it starts at the last byte, the most significant, whatever the host's byte
  // order.
  for (unsigned i = type.size; i-- > 0;) bits = (bits << 8) | bytes[i];
  return extendValue(type, bits);
}

void storeValue(ValueType type, std::uint64_t value, unsigned char* bytes) {
  for (unsigned i = 0; i < type.size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool lessThan(ValueType type, std::uint64_t a, std::uint64_t b) {
  if (type.isSigned) return static_cast<std::int64_t>(a) < static_cast<std::int64_t>(b);
  return a < b;
}

bool inRange(ValueType type, std::uint64_t value, std::uint64_t low, std::uint64_t high) {
  // Both ends belong to the range, and the type's signedness decides the order.
  return !lessThan(type, value, low) && !lessThan(type, high, value);
}

namespace {

// Digits of "0x" hex or decimal; `hex` tells which. False for none or another character;
// `overflow` when they do not fit 64 bits.
// The digits' value in one pass; `base` a constant, so that the bound costs no division.
template <unsigned base>
bool accumulateDigits(std::string_view text, std::uint64_t* value, bool* overflow) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t sum = 0;
  for (const char c : text) {
    const std::optional<unsigned> digit = text::digitValue(c, base);
    if (!digit) return false;
    // Tested before multiplying, which would wrap. The scan goes on after an overflow, so that a
    // later bad character still makes the text no number.
    if (sum > (kMax - *digit) / base) *overflow = true;
    sum = sum * base + *digit;
  }
  if (!*overflow) *value = sum;
  return true;
}

bool parseDigits(std::string_view text, std::uint64_t* value, bool* hex, bool* overflow) {
  *overflow = false;
  *hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  // A bare "0x" is too short to count as hex and fails at the x as decimal.
  if (*hex) text.remove_prefix(2);
  if (text.empty()) return false;
  return *hex ? accumulateDigits<16>(text, value, overflow)
              : accumulateDigits<10>(text, value, overflow);
}

}  // namespace

ValueParse parseValue(std::string_view text, ValueType type, std::uint64_t* value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  std::uint64_t magnitude = 0;
  bool hex = false;
  bool overflow = false;
  if (!parseDigits(text, &magnitude, &hex, &overflow) || (negative && hex))
    return ValueParse::notNumber;
  if (overflow) return ValueParse::outOfRange;
  const std::uint64_t mask = widthMask(type);
  // Hex gives the bit pattern, not the magnitude: 0xFF is accepted for S8 and becomes -1.
  if (hex) {
    if (magnitude > mask) return ValueParse::outOfRange;
    *value = extendValue(type, magnitude);
    return ValueParse::ok;
  }
  if (!type.isSigned) {
    // "-0" is accepted for an unsigned type.
    if ((negative && magnitude != 0) || magnitude > mask) return ValueParse::outOfRange;
    *value = magnitude;
    return ValueParse::ok;
  }
  const std::uint64_t largest = mask >> 1;
  // The negative side reaches one further: S8 takes 127 and -128. Negating in unsigned arithmetic
  // also works for the lowest S64, whose magnitude has no signed form.
  if (magnitude > largest + (negative ? 1 : 0)) return ValueParse::outOfRange;
  *value = negative ? ~magnitude + 1 : magnitude;
  return ValueParse::ok;
}

bool parseCount(std::string_view text, std::uint64_t* value) {
  bool hex = false;
  bool overflow = false;
  return parseDigits(text, value, &hex, &overflow) && !overflow;
}

std::string typeName(ValueType type) {
  return std::string(type.isSigned ? "S" : "U") + std::to_string(type.size * 8);
}

std::string rangeText(ValueType type) {
  const std::uint64_t mask = widthMask(type);
  if (!type.isSigned) return "0.." + std::to_string(mask);
  // The lowest value is the sign bit alone, extended: 0x80 for S8 gives "-128..127".
  return decimalText(type, extendValue(type, (mask >> 1) + 1)) + ".." + std::to_string(mask >> 1);
}

std::string decimalText(ValueType type, std::uint64_t value) {
  char text[24];
  const auto result =
      type.isSigned ? std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value))
                    : std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string hexText(ValueType type, std::uint64_t value) {
  char text[24] = {'0', 'x'};
  const auto result = std::to_chars(text + 2, text + sizeof text, value & widthMask(type), 16);
  return std::string(text, result.ptr);
}

double plotValue(ValueType type, std::uint64_t value) {
  // A double is exact up to 2^53; larger magnitudes may be rounded.
  if (type.isSigned) return static_cast<double>(static_cast<std::int64_t>(value));
  return static_cast<double>(value);
}

}  // namespace vmmsim
