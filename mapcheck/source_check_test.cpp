#include "source_check.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mapcheck {
namespace {

// "LINE:COLUMN code" per diagnostic, and " +LINE:COLUMN" per note.
std::string check(const std::string& source) {
  std::istringstream in(source);
  Diagnostics diagnostics;
  EXPECT_TRUE(checkSource(in, "p.cpp", {}, &diagnostics, nullptr));
  std::string text;
  for (const Diagnostic& d : diagnostics) {
    text +=
        std::to_string(d.location.line) + ":" + std::to_string(d.location.column) + " " + d.code;
    for (const Note& note : d.notes) {
      if (note.location.line != d.location.line || note.location.column != d.location.column) {
        text +=
            " +" + std::to_string(note.location.line) + ":" + std::to_string(note.location.column);
      }
    }
    text += "\n";
  }
  return text;
}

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
  EXPECT_EQ(check(inputs(16) + "map U16 x as sideways 0x3000:0\n"), "17:14 undefined-direction\n");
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

}  // namespace
}  // namespace mapcheck
