#pragma once

#include <string_view>

namespace statement {

struct TypeWord {
  std::string_view word;
  int widthBits;
};

// Every type word a statement may use, in the order messages list them.
inline constexpr TypeWord kTypeWords[] = {
    {"UINT", 32}, {"INT", 32}, {"U32", 32}, {"S32", 32}, {"U16", 16},
    {"S16", 16},  {"U08", 8},  {"S08", 8},  {"U64", 64}, {"S64", 64},
};

// The width in bits of a type word: 8, 16, 32 or 64; 0 for any other text.
int widthOfTypeWord(std::string_view word);

}  // namespace statement
