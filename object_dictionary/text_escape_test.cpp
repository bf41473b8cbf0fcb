/*
 * Checks how text is made fit for output: quoteWord() quotes, escapes and shortens, escapeBytes()
 * and escapeInvalidUtf8() escape bad bytes, and isValidUtf8() judges whole strings.
 */
#include "text_escape.h"

#include <gtest/gtest.h>

namespace od {
namespace {

TEST(TextEscape, WellFormedUtf8StaysAndEachBadByteIsEscapedAlone) {
  EXPECT_EQ(quoteWord("speed"), "'speed'");
  EXPECT_EQ(quoteWord("Gr\xC3\xB6\xC3\x9F"
                      "e"),
            "'Gr\xC3\xB6\xC3\x9F"
            "e'");
  EXPECT_EQ(quoteWord("U16 "), "'U16 '");
  EXPECT_EQ(quoteWord("a\tb\x7F\r"), "'a\\x09b\\x7F\\x0D'");
  // The explicit length keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(quoteWord(std::string("a\0b", 3)), "'a\\x00b'");
  // A lone lead byte, a stray continuation byte, a cut-off sequence.
  EXPECT_EQ(escapeBytes("\xC3"), "\\xC3");
  EXPECT_EQ(escapeBytes("\x80z"), "\\x80z");
  EXPECT_EQ(escapeBytes("\xE2\x82"), "\\xE2\\x82");
  EXPECT_EQ(escapeBytes("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST(TextEscape, OverlongSurrogateAndTooLargeFormsAreNotUtf8) {
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
  EXPECT_FALSE(isValidUtf8("\xE0\x80\xAF"));
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_FALSE(isValidUtf8("\xF5\x80\x80\x80"));
  // These two are the last valid forms next to rejected ones: U+10FFFF and U+D7FF.
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));
  EXPECT_TRUE(isValidUtf8("\xED\x9F\xBF"));
}

TEST(TextEscape, ALongWordShowsItsStartAndLength) {
  EXPECT_EQ(quoteWord(std::string(120, 'a')), "'" + std::string(120, 'a') + "'");
  EXPECT_EQ(quoteWord(std::string(200, 'a')), "'" + std::string(120, 'a') + "...' (200 bytes)");
  // Not cut inside a character.
  std::string word = "a" + std::string(118, 'x');
  word += "\xC3\xB6\xC3\xB6";
  // The word has 119 + 4 = 123 bytes; a cut at 120 would split the first two-byte character, so it
  // falls at 119.
  EXPECT_EQ(quoteWord(word), "'" + word.substr(0, 119) + "...' (123 bytes)");
}

TEST(TextEscape, JsonTextKeepsControlBytes) {
  EXPECT_EQ(escapeInvalidUtf8("a\tb\xFF"), "a\tb\\xFF");
}

}  // namespace
}  // namespace od
