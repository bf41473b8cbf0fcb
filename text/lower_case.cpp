/*
 * Changes a copy byte by byte; bytes of multi-byte UTF-8 characters never fall within A to Z.
 */
#include "text/lower_case.h"

namespace text {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace text
