#include "utf8_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace imginfo {
namespace {

TEST(EscapeNonUtf8, KeepsWellFormedText) {
  const std::string cases[] = {
      "",
      "motor.usr",
      std::string("a\0b\n\t\x7F", 6),          // control characters are the JSON writer's
      "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",  // 2, 3 and 4 bytes
      "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",  // edges
  };
  for (const std::string& text : cases) EXPECT_EQ(escapeNonUtf8(text), text);
}

TEST(EscapeNonUtf8, EscapesEachByteOfAnIllFormedSequence) {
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
  for (const auto& c : cases) EXPECT_EQ(escapeNonUtf8(c.text), c.escaped) << c.escaped;
}

}  // namespace
}  // namespace imginfo
