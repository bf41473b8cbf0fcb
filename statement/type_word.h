#pragma once

#include <string_view>

namespace statement {

struct TypeWord {
  std::string_view word;
  int widthBits;
  bool isSigned;
};

// Every type word a statement may use, in the order messages list them.
inline constexpr TypeWord kTypeWords[] = {
    {"UINT", 32, false}, {"INT", 32, true}, {"U32", 32, false}, {"S32", 32, true},
    {"U16", 16, false},  {"S16", 16, true}, {"U08", 8, false},  {"S08", 8, true},
    {"U64", 64, false},  {"S64", 64, true},
};

// The width in bits of a type word: 8, 16, 32 or 64; 0 for any other text.
int widthOfTypeWord(std::string_view word);

// Whether a type word is a signed one; false for an unsigned one and for any other text.
bool isSignedTypeWord(std::string_view word);

}  // namespace statement
