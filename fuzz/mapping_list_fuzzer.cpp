// imgpack's mapping-list tokeniser on one text, held against a reference that reads every number
// with the C library's strtoull.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "mapping_list_reader.h"

using image_format::SectionLists;

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The number's value when the whole token is one number whose magnitude fits 32 bits.
bool referenceNumber(const std::string& token, std::uint32_t* value) {
  // strtoull does not know the "$" prefix, so it picks base 16 and is cut off first. Base 16 also
  // accepts "0x", so "$0x10" reads as 16.
  int base = 10;
  std::string digits = token;
  if (!digits.empty() && digits[0] == '$') {
    base = 16;
    digits.erase(0, 1);
  }
  // A lone "$" has nothing left here and is no number.
  if (digits.empty()) return false;
  // strtoull skips white space before the sign, so the same skip is needed to find the minus.
  std::size_t sign = 0;
  while (sign < digits.size() && isSpace(digits[sign])) ++sign;
  const bool negative = sign < digits.size() && digits[sign] == '-';
  errno = 0;
  char* end = nullptr;
  const unsigned long long read = std::strtoull(digits.c_str(), &end, base);
  // The whole token must be consumed: "12x" stops early, and a value beyond 64 bits sets ERANGE.
  if (errno == ERANGE || end != digits.c_str() + digits.size() || end == digits.c_str()) {
    return false;
  }
  // strtoull negates in unsigned arithmetic, so "-1" comes back as 2^64 - 1. Its magnitude is 1,
  // which fits, and the cast below stores 0xFFFFFFFF; "-4294967296" is refused.
  const unsigned long long magnitude = negative ? 0 - read : read;
  if (magnitude > UINT32_MAX) return false;
  *value = static_cast<std::uint32_t>(read);
  return true;
}

struct Reference {
  SectionLists lists;
  bool read = true;
  std::string badToken;
};

Reference referenceRead(std::string_view text) {
  Reference result;
  // A NUL ends the list; without one, find gives npos and the whole text stays.
  text = text.substr(0, text.find('\0'));
  // No section is open yet, so a number before the first keyword is a bad token.
  int current = -1;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string token(text.substr(start, end - start));
    start = end + 1;
    // Skipping empty tokens, as in "in;;5", also makes token[0] below valid.
    if (token.empty()) continue;
    if (token == "in" || token == "out" || token == "inout") {
      current = token == "in" ? 0 : token == "out" ? 1 : 2;
      continue;
    }
    std::uint32_t value = 0;
    if (current < 0 || !referenceNumber(token, &value)) {
      result.read = false;
      // The bad token is reported without its "$".
      result.badToken = token[0] == '$' ? token.substr(1) : token;
      return result;
    }
    result.lists[static_cast<std::size_t>(current)].push_back(value);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SectionLists lists;
  std::string badToken;
  const bool read = image_format::readMappingList(text, &lists, &badToken);

  const Reference expected = referenceRead(text);
  require(read == expected.read, "the verdict agrees with the reference");
  if (read) {
    require(lists == expected.lists, "the section lists agree with the reference");
  } else {
    require(badToken == expected.badToken, "the reported token agrees with the reference");
  }
  return 0;
}
