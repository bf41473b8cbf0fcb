/*
 * Checks the conversions against tables of names and their exact bytes. The first test runs each
 * row in both directions, so it covers the round trip as well as the encoding. The second goes
 * from bytes to units only, because a replaced byte cannot be recovered. The last covers
 * withoutSurrogates, including input it must leave alone.
 */
#include "wtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

TEST(Wtf8, EveryWideNameComesBackAsItWas) {
  struct Row {
    const char* what;
    std::u16string units;
    std::string bytes;
  };
  const std::vector<Row> table = {
      {"ASCII", u"prog.bin", "prog.bin"},
      {"two and three bytes", u"m\u00e4p-\u6620", "m\xC3\xA4p-\xE6\x98\xA0"},
      {"a pair is one code point", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"a lone lead surrogate", std::u16string(1, 0xD800) + u"x", "\xED\xA0\x80x"},
      {"a lone trail surrogate", u"x" + std::u16string(1, 0xDFFF), "x\xED\xBF\xBF"},
      {"trail before lead is no pair", {0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"},
      {"a NUL unit", std::u16string(1, 0), std::string(1, '\0')},
      {"nothing", u"", ""},
  };
  for (const Row& row : table) {
    EXPECT_EQ(wtf8FromUtf16(row.units), row.bytes) << row.what;
    EXPECT_EQ(utf16FromWtf8(row.bytes), row.units) << row.what;
  }
}

TEST(Wtf8, BytesThatBeginNoCodePointBecomeTheReplacementCharacter) {
  struct Row {
    const char* what;
    std::string bytes;
    std::u16string units;
  };
  // One U+FFFD stands for each rejected byte: in E6 98 the lead is refused alone, and 98 then
  // begins nothing.
  const std::vector<Row> table = {
      {"a continuation byte alone", "a\x80z", u"a\uFFFDz"},
      {"a lead byte cut short", "a\xE6\x98", u"a\uFFFD\uFFFD"},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a byte no UTF-8 uses", "\xFF", u"\uFFFD"},
  };
  for (const Row& row : table) EXPECT_EQ(utf16FromWtf8(row.bytes), row.units) << row.what;
}

TEST(WithoutSurrogates, ReplacesLoneSurrogatesOnly) {
  EXPECT_EQ(withoutSurrogates("a\xED\xA0\x80z\xED\xBF\xBF"), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
  // Text proper, and bytes that are no UTF-8 at all, stay as they are.
  EXPECT_EQ(withoutSurrogates("m\xC3\xA4p\xF0\x9F\x98\x80"), "m\xC3\xA4p\xF0\x9F\x98\x80");
  // ED A0 is a surrogate's form without its third byte, so it decodes to no surrogate and is
  // copied.
  EXPECT_EQ(withoutSurrogates("\xFF\xED\xA0"), "\xFF\xED\xA0");
}

}  // namespace
}  // namespace host
