#include "statement/type_word.h"

#include <cstdio>

namespace statement {

int widthOfTypeWord(std::string_view word) {
  for (const TypeWord& type : kTypeWords) {
    if (word == type.word) return type.widthBits;
  }
  return 0;
}

std::string lengthCodeOf(int widthBits) {
  char code[8];
  std::snprintf(code, sizeof code, "%.2X", static_cast<unsigned>(widthBits));
  return code;
}

}  // namespace statement
