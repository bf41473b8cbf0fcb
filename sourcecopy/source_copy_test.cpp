/*
 * Checks the text built from a build copy and its source: which lines get their indentation back,
 * where a byte order mark goes and how the name is quoted in the directive.
 */
#include "source_copy.h"

#include <gtest/gtest.h>

namespace sourcecopy {
namespace {

// One source and build copy pair; the directive is left out of expectedBody because the loop puts
// the same one in front of each.
struct Case {
  const char* what;
  std::string source;
  std::string buildCopy;
  std::string expectedBody;  // behind the directive
};

// In the VT, FF and CR row, three control characters become a blank each and the real blank is the
// fourth. Where "int c;" faces "  int b;", the texts differ, so no indentation is added.
TEST(BuildSourceText, PutsBackTheIndentationOfEachLine) {
  const Case cases[] = {
      {"blanks and tabs, as they were", "int a;\n  int b;\n\t\tint c;\n \t int d;\n",
       "int a;\nint b;\nint c;\nint d;\n", "int a;\n  int b;\n\t\tint c;\n \t int d;\n"},
      {"a statement behind //", "  map U16 x as input 0x6040:00\n",
       "//map U16 x as input 0x6040:00\n", "  //map U16 x as input 0x6040:00\n"},
      {"trailing blanks stay trimmed", "  int a;   \n", "int a;\n", "  int a;\n"},
      {"CR LF source lines", "  int a;\r\n\tint b;\r\n", "int a;\nint b;\n",
       "  int a;\n\tint b;\n"},
      {"a CR LF build copy keeps its line ends", "  int a;\r\n", "int a;\r\n", "  int a;\r\n"},
      {"VT, FF and CR are blanks", "\v\f\r x;\n", "x;\n", "    x;\n"},
      {"blank lines get nothing", "   \nx;\n", "\nx;\n", "\nx;\n"},
      {"a line that differs from its source stays", "  int a;\n  int b;\n", "int a;\nint c;\n",
       "  int a;\nint c;\n"},
      {"lines beyond the source stay", "  a;\n", "a;\nb;\n", "  a;\nb;\n"},
      {"no newline at the end", "  a;", "a;", "  a;"},
      {"bytes 0x80 to 0xFF are text", "  \xC3\xA4 = 1;\n", "\xC3\xA4 = 1;\n", "  \xC3\xA4 = 1;\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildSourceText(c.buildCopy, c.source, "f.cpp"),
              "#line 1 \"f.cpp\"\n" + c.expectedBody)
        << c.what;
  }
}

// In the second call the copy's line still has its two blanks, so it does not equal the trimmed
// source line "int a;" and gets no further indentation: two blanks come out, not four.
TEST(BuildSourceText, KeepsAByteOrderMarkInFrontOfTheDirective) {
  EXPECT_EQ(buildSourceText("\xEF\xBB\xBFint a;\nint b;\n", "\xEF\xBB\xBFint a;\n  int b;\n", "f"),
            "\xEF\xBB\xBF#line 1 \"f\"\nint a;\n  int b;\n");
  // Blanks behind the mark are not trimmed by bindscan: the mark is text.
  EXPECT_EQ(buildSourceText("\xEF\xBB\xBF  int a;\n", "\xEF\xBB\xBF  int a;\n", "f"),
            "\xEF\xBB\xBF#line 1 \"f\"\n  int a;\n");
}

// Each backslash and each quote in the name gets a backslash in front; a name with neither passes
// unchanged.
TEST(LineDirective, QuotesTheNameAsACStringLiteral) {
  EXPECT_EQ(lineDirective("/home/ana/fan.cpp"), "#line 1 \"/home/ana/fan.cpp\"\n");
  EXPECT_EQ(lineDirective("C:\\fan \"new\".cpp"), "#line 1 \"C:\\\\fan \\\"new\\\".cpp\"\n");
}

}  // namespace
}  // namespace sourcecopy
