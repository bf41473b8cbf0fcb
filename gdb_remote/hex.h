#pragma once

#include <cstdint>
#include <string>

namespace gdb_remote {

// The protocol's numbers and bytes in hex, lower-case as gdb writes them.
char hexDigit(unsigned value);
// The digit's value, or -1 for a character that is no hex digit.
int hexValue(char c);

std::string hexOfBytes(const std::string& bytes);
// False unless the text is an even number of hex digits.
bool bytesOfHex(const std::string& hex, std::string* bytes);

// A whole hex number that fits 64 bits; false for an empty text, another character or more.
bool parseHex(const std::string& text, std::uint64_t* value);

std::string hexOfNumber(std::uint64_t value);

// A 32-bit register as the target holds it: its bytes in memory order (little-endian).
std::string hexOfWord(std::uint32_t value);
bool wordOfHex(const std::string& hex, std::uint32_t* value);

}  // namespace gdb_remote
