/*
 * Checks the width of every type word, and that wrong case, a missing zero, a trailing blank and
 * empty text give 0.
 */
#include "statement/type_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statement {
namespace {

TEST(WidthOfTypeWord, TypeWordsAndNearMisses) {
  const std::vector<std::pair<std::string, int>> table = {
      {"UINT", 32}, {"INT", 32}, {"U32", 32}, {"S32", 32}, {"U16", 16},
      {"S16", 16},  {"U08", 8},  {"S08", 8},  {"U64", 64}, {"S64", 64},
      {"u16", 0},   {"U8", 0},   {"U16 ", 0}, {"", 0},     {"uint", 0},
  };
  // Streaming the word names the failing row.
  for (const auto& [word, width] : table) EXPECT_EQ(widthOfTypeWord(word), width) << word;
}

}  // namespace
}  // namespace statement
