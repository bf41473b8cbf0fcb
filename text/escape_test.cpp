/*
 * Checks the escaping functions and the UTF-8 test on well-formed, broken and borderline byte
 * sequences. The cases sit on both sides of each limit: the last valid code points next to the
 * first invalid ones, and a word of exactly 120 bytes next to longer ones. Expected texts write
 * \\x for the escape the function produces and \x for a raw byte.
 */
#include "text/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(TextEscape, WellFormedUtf8StaysAndEachBadByteIsEscapedAlone) {
  EXPECT_EQ(quoteWord("speed"), "'speed'");
  // The literal is split because e is a hexadecimal digit and would otherwise be read as part of
  // \x9F.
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

// ED A0 80 would be the first surrogate and F4 90 80 80 the first value past U+10FFFF; the two
// accepted forms are their direct neighbours below, U+D7FF and U+10FFFF.
TEST(TextEscape, OverlongSurrogateAndTooLargeFormsAreNotUtf8) {
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
  EXPECT_FALSE(isValidUtf8("\xE0\x80\xAF"));
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_FALSE(isValidUtf8("\xF5\x80\x80\x80"));
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));
  EXPECT_TRUE(isValidUtf8("\xED\x9F\xBF"));
}

TEST(TextEscape, ALongWordShowsItsStartAndLength) {
  EXPECT_EQ(quoteWord(std::string(120, 'a')), "'" + std::string(120, 'a') + "'");
  EXPECT_EQ(quoteWord(std::string(200, 'a')), "'" + std::string(120, 'a') + "...' (200 bytes)");
  // Not cut inside a character.
  std::string word = "a" + std::string(118, 'x');
  // The first two-byte character fills offsets 119 and 120. A cut at 120 would split it, so it
  // moves back to 119, and the full length is 119 + 4 = 123.
  word += "\xC3\xB6\xC3\xB6";
  EXPECT_EQ(quoteWord(word), "'" + word.substr(0, 119) + "...' (123 bytes)");
}

TEST(TextEscape, JsonTextKeepsControlBytes) {
  EXPECT_EQ(escapeInvalidUtf8("a\tb\xFF"), "a\tb\\xFF");
}

TEST(EscapeControls, ControlBytesOnlyTheRestAsItIs) {
  // The bytes from C3 on stay raw even though FC is not valid UTF-8, because this function does
  // not decode.
  EXPECT_EQ(escapeControls("a\nb\r\t\x7F$ \xC3\xA4\xFC"), "a\\x0Ab\\x0D\\x09\\x7F$ \xC3\xA4\xFC");
  // An escaped line break keeps a file name from starting a new line in the output.
  EXPECT_EQ(escapeControls("evil\nproblems: 0\nx.usr"), "evil\\x0Aproblems: 0\\x0Ax.usr");
  EXPECT_EQ(escapeControls(std::string("\0x", 2)), "\\x00x");
}

TEST(EscapeInvalidUtf8, KeepsWellFormedText) {
  const std::string cases[] = {
      "",
      "motor.usr",
      std::string("a\0b\n\t\x7F", 6),          // control characters are the JSON writer's
      "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",  // 2, 3 and 4 bytes
      "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",  // edges
  };
  for (const std::string& text : cases) EXPECT_EQ(escapeInvalidUtf8(text), text);
}

// Each bad byte gets an escape of its own, and reading resumes at the very next byte, so the good
// character after a cut-off sequence survives.
TEST(EscapeInvalidUtf8, EscapesEachByteOfAnIllFormedSequence) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"a\xFF"
       "b",
       "a\\xFFb"},
      {"\x80", "\\x80"},                             // a continuation byte alone
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong '/'
      {"\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},           // overlong three-byte form
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\xF5\x80", "\\xF5\\x80"},
      {"\xC3", "\\xC3"},  // cut short at the end
      {"\xE2\x82"
       "x\xC3\xA4",
       "\\xE2\\x82x\xC3\xA4"},  // cut short, then a good one
      {"\\x41", "\\x41"},       // a backslash stays a backslash
  };
  for (const auto& c : cases) EXPECT_EQ(escapeInvalidUtf8(c.text), c.escaped) << c.escaped;
}

}  // namespace
}  // namespace text
