/*
 * Converts bytes and numbers to hexadecimal text and back, writing lower case and reading either
 * case. Plain numbers have their highest digit first, while 32-bit words go as four bytes, lowest
 * byte first. The readers return false on malformed text.
 */
#include "gdb_remote/hex.h"

namespace gdb_remote {

// The mask drops higher bits, so a whole byte can be passed for its low digit.
char hexDigit(unsigned value) { return "0123456789abcdef"[value & 0xF]; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string hexOfBytes(const std::string& bytes) {
  std::string result;
  result.reserve(2 * bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    result += hexDigit(b >> 4);
    result += hexDigit(b);
  }
  return result;
}

// A bad digit leaves the pairs before it in the result: "12zz" fails with one byte stored.
bool bytesOfHex(const std::string& hex, std::string* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]);
    const int low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>(high << 4 | low);
  }
  return true;
}

bool parseHex(const std::string& text, std::uint64_t* value) {
  // Sixteen digits fill 64 bits; more would shift the first ones out.
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t result = 0;
  for (const char c : text) {
    const int digit = hexValue(c);
    if (digit < 0) return false;
    result = result << 4 | static_cast<unsigned>(digit);
  }
  *value = result;
  return true;
}

std::string hexOfNumber(std::uint64_t value) {
  std::string digits;
  // Runs at least once, so zero gives "0".
  do {
    digits.insert(digits.begin(), hexDigit(static_cast<unsigned>(value & 0xF)));
    value >>= 4;
  } while (value != 0);
  return digits;
}

// 0x12345678 becomes "78563412".
std::string hexOfWord(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return hexOfBytes(bytes);
}

bool wordOfHex(const std::string& hex, std::uint32_t* value) {
  std::string bytes;
  if (hex.size() != 8 || !bytesOfHex(hex, &bytes)) return false;
  std::uint32_t result = 0;
  for (std::size_t i = 4; i-- > 0;) result = result << 8 | static_cast<unsigned char>(bytes[i]);
  *value = result;
  return true;
}

}  // namespace gdb_remote
