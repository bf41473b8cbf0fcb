/*
 * Formats with snprintf; the 16-byte buffer holds "0x" and up to thirteen digits.
 */
#include "text/hex_number.h"

#include <cstdio>

namespace text {

std::string hexNumber(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

}  // namespace text
