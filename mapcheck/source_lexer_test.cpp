/*
 * Feeds short runs of lines to a SourceLexer and compares the context in which each line starts.
 * Most cases end in a dummy line such as "x", whose starting context shows what the line before it
 * left open. Only the first case reads the lexer directly, since it also checks where a comment
 * was opened.
 */
#include "source_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapcheck {
namespace {

// The context each line starts in.
std::vector<LineContext> contexts(const std::vector<std::string>& lines) {
  // A new lexer for each call keeps cases apart. The context is read before the line is fed, so
  // the first entry is kCode and the last line's own text affects nothing.
  SourceLexer lexer;
  std::vector<LineContext> result;
  std::int64_t number = 0;
  for (const std::string& line : lines) {
    result.push_back(lexer.context());
    lexer.feed(line, ++number, 1);
  }
  return result;
}

constexpr LineContext kCode = LineContext::code;
constexpr LineContext kBlock = LineContext::blockComment;
constexpr LineContext kLine = LineContext::lineComment;

TEST(SourceLexer, BlockCommentsSpanLinesAndRecordWhereTheyOpen) {
  SourceLexer lexer;
  lexer.feed("int a; /* note", 3, 5);
  EXPECT_EQ(lexer.context(), kBlock);
  EXPECT_EQ(lexer.openedLine(), 3);
  // The "/" stands at byte 7 of the text and the text begins at column 5, hence 12.
  EXPECT_EQ(lexer.openedColumn(), 12);
  lexer.feed("map U16 a as input 0x6040:0", 4, 1);
  EXPECT_EQ(lexer.context(), kBlock);
  lexer.feed("end */ int b; /* again */", 5, 1);
  EXPECT_EQ(lexer.context(), kCode);
}

TEST(SourceLexer, CommentMarkersInsideLiteralsAndCommentsOpenNothing) {
  EXPECT_EQ(contexts({"s = \"/*\";", "x"}), (std::vector<LineContext>{kCode, kCode}));
  EXPECT_EQ(contexts({"c = '\"'; d = \"\\\"/*\";", "x"}), (std::vector<LineContext>{kCode, kCode}));
  EXPECT_EQ(contexts({"// a /* b", "x"}), (std::vector<LineContext>{kCode, kCode}));
  EXPECT_EQ(contexts({"/* // */ x", "y"}), (std::vector<LineContext>{kCode, kCode}));
  // A digit separator is no character literal.
  EXPECT_EQ(contexts({"n = 1'000'000; /* open", "x"}), (std::vector<LineContext>{kCode, kBlock}));
  EXPECT_EQ(contexts({"#error don't /* open", "x"}), (std::vector<LineContext>{kCode, kCode}));
}

TEST(SourceLexer, LineCommentsAndStringsGoOnBehindABackslash) {
  EXPECT_EQ(contexts({"// note \\", "map U16 a as input 0x6040:0", "x"}),
            (std::vector<LineContext>{kCode, kLine, kCode}));
  EXPECT_EQ(contexts({"s = \"a\\", "/* b\";", "x"}),
            (std::vector<LineContext>{kCode, LineContext::stringLiteral, kCode}));
  // A continued line comment ends at an empty line.
  EXPECT_EQ(contexts({"// \\", "", "x"}), (std::vector<LineContext>{kCode, kLine, kCode}));
}

TEST(SourceLexer, RawStringsHideCommentsUntilTheirDelimiter) {
  // The delimiter is x, so only )x" ends the literal; the plain )" on the first line does not.
  EXPECT_EQ(contexts({"s = R\"x(/* )\" still", "*/ )x\"; /* open", "y"}),
            (std::vector<LineContext>{kCode, LineContext::rawString, kBlock}));
  EXPECT_EQ(contexts({"s = u8R\"(a)\"; /* open", "y"}), (std::vector<LineContext>{kCode, kBlock}));
  // FOOR is an identifier, not a raw-string prefix; a backslash does not continue a raw string.
  EXPECT_EQ(contexts({"FOOR\"(\" /* open", "y"}), (std::vector<LineContext>{kCode, kBlock}));
  EXPECT_EQ(contexts({"s = R\"(a\\", "/* )\"", "y"}),
            (std::vector<LineContext>{kCode, LineContext::rawString, kCode}));
}

TEST(SourceLexer, LineSplicesJoinCommentMarkers) {
  // The second line still starts in code: the slash is merely remembered until the next line's
  // first byte decides.
  EXPECT_EQ(contexts({"int a; /\\", "* open", "x"}),
            (std::vector<LineContext>{kCode, kCode, kBlock}));
  EXPECT_EQ(contexts({"int a; /\\", "/ open \\", "x", "y"}),
            (std::vector<LineContext>{kCode, kCode, kLine, kCode}));
  EXPECT_EQ(contexts({"/* a *\\", "/ int b;", "x"}),
            (std::vector<LineContext>{kCode, kBlock, kCode}));
  // The "*" of the opener does not close it again.
  EXPECT_EQ(contexts({"/*\\", "/ still", "x"}), (std::vector<LineContext>{kCode, kBlock, kBlock}));
}

TEST(SourceLexer, AHeaderNameHoldsNoLiteral) {
  EXPECT_EQ(contexts({"#include <a'b> /* open", "x"}), (std::vector<LineContext>{kCode, kBlock}));
  EXPECT_EQ(contexts({"# import <x\"y> /* open", "x"}), (std::vector<LineContext>{kCode, kBlock}));
  // Only at the start of a line of its own.
  EXPECT_EQ(contexts({"int a = 1 \\", "#include <a'b> /* x", "y"}),
            (std::vector<LineContext>{kCode, kCode, kCode}));
}

}  // namespace
}  // namespace mapcheck
