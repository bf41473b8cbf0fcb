/*
 * Runs both lookups over one table: the ten type words, then near misses such as lower case, a
 * missing zero or a trailing space, which must give width 0 and not signed.
 */
#include "statement/type_word.h"

#include <gtest/gtest.h>

#include <string>

namespace statement {
namespace {

TEST(TypeWord, WidthAndSignednessOfTypeWordsAndNearMisses) {
  const struct {
    std::string word;
    int width;
    bool isSigned;
  } table[] = {
      {"UINT", 32, false}, {"INT", 32, true},  {"U32", 32, false}, {"S32", 32, true},
      {"U16", 16, false},  {"S16", 16, true},  {"U08", 8, false},  {"S08", 8, true},
      {"U64", 64, false},  {"S64", 64, true},  {"u16", 0, false},  {"U8", 0, false},
      {"U16 ", 0, false},  {"", 0, false},     {"uint", 0, false}, {"s16", 0, false},
      {"S12", 0, false},   {"SINT", 0, false}, {"int", 0, false},
  };
  for (const auto& row : table) {
    // The word is streamed because a failed EXPECT_EQ does not stop the loop or name its row.
    EXPECT_EQ(widthOfTypeWord(row.word), row.width) << row.word;
    EXPECT_EQ(isSignedTypeWord(row.word), row.isSigned) << row.word;
  }
}

}  // namespace
}  // namespace statement
