/*
 * Finds the width by exact, case-sensitive comparison with each kTypeWords entry.
 */
#include "statement/type_word.h"

namespace statement {

int widthOfTypeWord(std::string_view word) {
  for (const TypeWord& type : kTypeWords) {
    if (word == type.word) return type.widthBits;
  }
  return 0;
}

}  // namespace statement
