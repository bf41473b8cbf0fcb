/*
 * Scans for spaces and tabs only, and trims by narrowing the view, without copying.
 */
#include "text/blank.h"

namespace text {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t skipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t begin = skipBlanks(text, 0);
  // For all-blank text begin already equals the size, so nothing is trimmed twice.
  std::size_t end = text.size();
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace text
