/*
 * Finds type words by exact, case-sensitive comparison with a fixed table, and formats widths as
 * hexadecimal text.
 */
#include "type_word.h"

#include <cstdio>

namespace bindscan {

namespace {

struct TypeWord {
  std::string_view word;
  int widthBits;
};

constexpr TypeWord kTypeWords[] = {
    {"UINT", 32}, {"INT", 32}, {"U32", 32}, {"S32", 32}, {"U16", 16},
    {"S16", 16},  {"U08", 8},  {"S08", 8},  {"U64", 64}, {"S64", 64},
};

}  // namespace

int widthOfTypeWord(std::string_view word) {
  for (const TypeWord& type : kTypeWords) {
    if (word == type.word) return type.widthBits;
  }
  return 0;
}

std::string lengthCodeOf(int widthBits) {
  char code[8];
  // The precision pads to two digits: 8 becomes "08", while 16 needs no padding and becomes "10".
  std::snprintf(code, sizeof code, "%.2X", static_cast<unsigned>(widthBits));
  return code;
}

}  // namespace bindscan
