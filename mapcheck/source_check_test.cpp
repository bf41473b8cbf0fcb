#include "source_check.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mapcheck {
namespace {

// "LINE:COLUMN code" per diagnostic, and " +LINE:COLUMN" per note. The source is a program that
// includes mapping.h at its end unless told otherwise.
std::string check(const std::string& source, bool include = true) {
  // The include goes behind the source, so the line numbers that the tests expect don't shift.
  std::istringstream in(include ? source + "\n#include \"mapping.h\"\n" : source);
  Diagnostics diagnostics;
  SourceFailure failure;
  EXPECT_TRUE(
      checkSource(in, "p.cpp", {}, nullptr, collectInto(&diagnostics), kMaxSourceLine, &failure));
  std::string text;
  for (const Diagnostic& d : diagnostics) {
    text +=
        std::to_string(d.location.line) + ":" + std::to_string(d.location.column) + " " + d.code;
    for (const Note& note : d.notes) {
      // A hint is a note at the diagnostic's own place and would add nothing here; only notes that
      // point elsewhere are shown.
      if (note.location.line != d.location.line || note.location.column != d.location.column) {
        text +=
            " +" + std::to_string(note.location.line) + ":" + std::to_string(note.location.column);
      }
    }
    text += "\n";
  }
  return text;
}

// Names and objects all differ (v0 at 0x2000, v1 at 0x2001), so the block causes no findings but
// those of the limit.
std::string inputs(int count, const char* type = "U16") {
  std::string text;
  for (int n = 0; n < count; ++n) {
    text += std::string("map ") + type + " v" + std::to_string(n) + " as input 0x" +
            std::to_string(2000 + n) + ":1\n";
  }
  return text;
}

TEST(SourceCheck, CommentsAsTheCompilerSeesTheBuildCopy) {
  EXPECT_EQ(check("  int a; /* open\nmap U16 a as input 0x6040:0\n*/\nmap U16 b as input 0x6041:0"),
            "2:1 statement-in-comment +1:10\n");
  // A faulty statement keeps its error, with a note at the comment.
  EXPECT_EQ(check("/*\n  map U16 a as input 0x604:0\n*/"), "2:24 index-not-4-digits +1:1\n");
  // A statement turns into a line comment, so a "/*" in it opens nothing.
  EXPECT_EQ(check("map U16 a/* as input 0x6040:0\nmap U16 b as input 0x6041:0"),
            "1:9 name-not-identifier\n");
  EXPECT_EQ(check("// note \\\nmap U16 a as input 0x6040:0"), "2:1 statement-in-comment +1:1\n");
}

TEST(SourceCheck, LimitsCountFaultyStatementsButNoUndefinedDirection) {
  // Sixteen inputs fill the limit without exceeding it, and a statement of no defined direction
  // adds nothing to the count.
  EXPECT_EQ(check(inputs(16) + "map U16 x as sideways 0x3000:0\n"), "17:14 undefined-direction\n");
  // The faulty sixteenth statement takes a place, so "last" is already the seventeenth and past
  // the limit.
  EXPECT_EQ(check(inputs(15) + "map X bad as input 0x4000:0\nmap U16 last as input 0x4001:0\n" +
                  "map U16 more as input 0x4002:0\n"),
            "16:5 undefined-type\n17:17 too-many-statements\n18:17 too-many-statements\n");
}

TEST(SourceCheck, NamesPerDirectionObjectsAcrossDirections) {
  EXPECT_EQ(check("map U16 a as input 0x6040:0\nmap U16 a as output 0x6041:0\n"
                  "map U16 a as Input 0x6042:0\n"),
            "3:9 duplicate-name +1:9\n");
  EXPECT_EQ(check("map U16 a as output 0x607a:0\nmap U16 b as input 0x607A:00\n"
                  "map U16 c as inout 0x607A:0\n"),
            "2:22 duplicate-object +1:23\n3:22 duplicate-object +1:23\n");
  EXPECT_EQ(check("map U16 int as input 0x6040:0\nmap U16 m:4 as input 0x6041:0\n"),
            "1:9 name-is-keyword\n2:9 name-not-identifier\n");
}

TEST(SourceCheck, StatementsInsideLiterals) {
  // The literal opens at its R prefix in column 20, not at the quote.
  EXPECT_EQ(check("const char* help = R\"(\nmap U16 speed as input 0x6040:00\n)\";"),
            "2:1 statement-in-comment +1:20\n");
  EXPECT_EQ(check("s = R\"x(\n  map U16 a as input 0x604:0\n)x\";"),
            "2:24 index-not-4-digits +1:5\n");
  EXPECT_EQ(check("s = \"a\\\nmap U16 a as input 0x6040:0\n\";"),
            "2:1 statement-in-comment +1:5\n");
}

TEST(SourceCheck, CommentOpenersThePreprocessorSees) {
  // A "/" joined to "*" by a line splice; with a blank between, no comment.
  EXPECT_EQ(check("int a; /\\\n* x\nmap U16 a as input 0x6040:0\n*/"),
            "3:1 statement-in-comment +1:8\n");
  EXPECT_EQ(check("int a; /\\\n * x\nmap U16 a as input 0x6040:0\n"), "");
  // A quote in a header name opens no character literal.
  EXPECT_EQ(check("#include <a'b> /* x\nmap U16 a as input 0x6040:0\n*/"),
            "2:1 statement-in-comment +1:16\n");
}

TEST(SourceCheck, AByteOrderMarkHidesAStatementOnTheFirstLine) {
  EXPECT_EQ(check("\xEF\xBB\xBFmap U16 speed as input 0x6040:00"), "1:1 bom-hides-statement\n");
  // Blanks behind the mark and a capital letter don't keep the statement from being recognised.
  EXPECT_EQ(check("\xEF\xBB\xBF  Map U16 speed as input 0x6040:00"), "1:1 bom-hides-statement\n");
  EXPECT_EQ(check("\xEF\xBB\xBFint a;\nmap U16 speed as input 0x6040:00"), "");
  // The include behind the mark counts.
  EXPECT_EQ(check("\xEF\xBB\xBF#include \"mapping.h\"\nmap U16 speed as input 0x6040:00", false),
            "");
}

TEST(SourceCheck, NamesThatBreakTheGeneratedStructure) {
  // A type word as a member's name, where its structure uses it as a type: before, at or after.
  EXPECT_EQ(check("map U16 U16 as output 0x2401:01"), "1:9 name-is-type-word +1:5\n");
  EXPECT_EQ(check("map U16 x as output 0x2401:01\nmap U32 U16 as output 0x2401:02"),
            "2:9 name-is-type-word +1:5\n");
  EXPECT_EQ(check("map U32 U16 as output 0x2401:01\nmap U16 x as output 0x2401:02"),
            "2:5 name-is-type-word +1:9\n");
  // Another structure, or a type word no member uses, compiles.
  EXPECT_EQ(check("map U16 x as input 0x2401:01\nmap U32 U16 as output 0x2401:02\n"
                  "map U16 In as input 0x2401:03\nmap U16 uint8_t as input 0x2401:04\n"
                  "map U16 PACKED as input 0x2401:05\nmap U16 UINT8_C as input 0x2401:06"),
            "");
  // These macros are replaced wherever their name stands; UINT8_C above takes arguments and is
  // left alone unless a parenthesis follows.
  EXPECT_EQ(check("map U16 INT8_MAX as input 0x2401:01\nmap U16 SIZE_MAX as input 0x2401:02"),
            "1:9 name-is-macro\n2:9 name-is-macro\n");
}

TEST(SourceCheck, ASourceThatNeverIncludesTheGeneratedHeader) {
  // Two statements give one warning, at the first, and its column counts the indentation.
  EXPECT_EQ(check("int a;\n  map U16 a as input 0x6040:0\nmap U16 b as input 0x6041:0", false),
            "2:3 mapping-h-not-included\n");
  // Any include that names it, or any quoted include, which may bring it in.
  for (const char* include : {"#include \"mapping.h\"", "#include <gen/mapping.h>",
                              "# include \"my.h\"", "#include_next <mapping.h>"}) {
    EXPECT_EQ(check(std::string("map U16 a as input 0x6040:0\n") + include, false), "") << include;
  }
  for (const char* other :
       {"#include <stdint.h>", "// #include \"mapping.h\"", "#include <notmapping.h>"}) {
    EXPECT_EQ(check(std::string("map U16 a as input 0x6040:0\n") + other, false),
              "1:1 mapping-h-not-included\n")
        << other;
  }
  EXPECT_EQ(check("int main() {}", false), "");
}

// Only where a leading zero hints at hex and hex would give another subindex.
TEST(SourceCheck, ALeadingZeroSubindexIsReadAsDecimal) {
  EXPECT_EQ(check("map U16 a as input 0x6040:0010\nmap U16 b as input 0x6041:010\n"
                  "map U16 c as input 0x6042:100\nmap U16 d as input 0x6043:01\n"
                  "map U16 e as input 0x6044:00\nmap U16 f as input 0x6045:0300\n"
                  "map U16 g as input 0x6046:254\nmap U16 h as input 0x6047:009\n"
                  "map U16 i as input 0x6048:0099\nmap U16 j as input 0x6049:0100"),
            "1:27 subindex-decimal\n2:27 subindex-decimal\n6:27 subindex-out-of-range\n"
            "9:27 subindex-decimal\n");
}

TEST(SourceCheck, ALineBeyondTheLimitEndsTheReading) {
  std::istringstream in("map U16 a as input 0x6040:0\n" + std::string(100, 'x') + "\nint b;\n");
  Diagnostics diagnostics;
  SourceFailure failure;
  EXPECT_FALSE(checkSource(in, "p.cpp", {}, nullptr, collectInto(&diagnostics), 64, &failure));
  EXPECT_EQ(failure.lineTooLong, 2);
  // Lines of exactly 64 characters pass, with or without a line end after them.
  std::istringstream fits(std::string(64, 'x') + "\n" + std::string(64, 'y'));
  EXPECT_TRUE(checkSource(fits, "p.cpp", {}, nullptr, collectInto(&diagnostics), 64, &failure));
}

}  // namespace
}  // namespace mapcheck
