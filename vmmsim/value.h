#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vmmsim {

// How a variable's bytes read as a number: 1, 2, 4 or 8 bytes, little-endian, signed or not.
struct ValueType {
  unsigned size = 1;
  bool isSigned = false;
};

// A value is held in 64 bits as its type reads it: sign-extended for a signed type,
// zero-extended otherwise. Every function here takes and gives values in that form.

// The bits of the type's width.
std::uint64_t widthMask(ValueType type);

// The low bits of the type's width, extended as a value is held.
std::uint64_t extendValue(ValueType type, std::uint64_t bits);

// The value in the type's bytes, and back.
std::uint64_t loadValue(ValueType type, const unsigned char* bytes);
void storeValue(ValueType type, std::uint64_t value, unsigned char* bytes);

bool lessThan(ValueType type, std::uint64_t a, std::uint64_t b);
// Whether low <= value <= high as the type orders them.
bool inRange(ValueType type, std::uint64_t value, std::uint64_t low, std::uint64_t high);

enum class ValueParse { ok, notNumber, outOfRange };

// A value as a scenario's cell writes it: decimal (negative for a signed type) or "0x" hex as
// the bit pattern of the width.
ValueParse parseValue(std::string_view text, ValueType type, std::uint64_t* value);

// An unsigned decimal or "0x" hex number of up to 64 bits: a cycle number.
bool parseCount(std::string_view text, std::uint64_t* value);

// "U8", "S16": the type as messages name it.
std::string typeName(ValueType type);
// "0..255", "-32768..32767": the values the type holds, as a range is written.
std::string rangeText(ValueType type);
std::string decimalText(ValueType type, std::uint64_t value);
// "0x" and the bit pattern of the width, lower-case, without leading zeros.
std::string hexText(ValueType type, std::uint64_t value);

// The value for a plot axis.
double plotValue(ValueType type, std::uint64_t value);

}  // namespace vmmsim
