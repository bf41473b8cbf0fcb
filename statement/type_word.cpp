/*
 * Answers width and signedness by an exact, case-sensitive search of kTypeWords, so a word added
 * to that table needs no change here.
 */
#include "statement/type_word.h"

namespace statement {

namespace {

const TypeWord* find(std::string_view word) {
  for (const TypeWord& type : kTypeWords) {
    if (word == type.word) return &type;
  }
  return nullptr;
}

}  // namespace

int widthOfTypeWord(std::string_view word) {
  const TypeWord* type = find(word);
  return type ? type->widthBits : 0;
}

bool isSignedTypeWord(std::string_view word) {
  const TypeWord* type = find(word);
  return type && type->isSigned;
}

}  // namespace statement
