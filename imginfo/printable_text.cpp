/*
 * Copies text byte by byte, escaping control bytes.
 */
#include "printable_text.h"

#include <cstdio>

namespace imginfo {

std::string printableText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Taken as unsigned, since a negative char would compare below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace imginfo
