/*
 * Checks what parseMapStatement makes of single lines, and the number conversion subindexValueOf.
 * The helper parse() trims a line and hands over the count of bytes cut in front, so the spans
 * that come back can be laid on the untrimmed line with textAt(). Faults are compared as a list of
 * kinds, so their order counts as well as their presence.
 */
#include "statement/statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/line_trim.h"

namespace statement {
namespace {

// Parses a line as the scan does: trimmed first, the spans then in the untrimmed line.
ParsedStatement parse(const std::string& line, std::int64_t lineNumber = 1) {
  std::size_t leading = 0;
  const std::string_view trimmed = trimLine(line, &leading);
  return parseMapStatement(trimmed, leading, lineNumber);
}

std::string textAt(const std::string& line, TextSpan span) {
  return line.substr(span.offset, span.length);
}

std::vector<FaultKind> kindsOf(const ParsedStatement& parsed) {
  std::vector<FaultKind> kinds;
  for (const StatementFault& fault : parsed.faults) kinds.push_back(fault.kind);
  return kinds;
}

TEST(ParseMapStatement, PartsAndWhereTheyStandInTheUntrimmedLine) {
  // Three blank bytes stand in front and "map " takes four more, so the type word starts at offset
  // 7, as typeSpan states below.
  const std::string line = " \t map U64 counter as Input 0x2401:254  ";
  const ParsedStatement parsed = parse(line, 9);
  ASSERT_TRUE(parsed.isStatement);
  EXPECT_TRUE(parsed.faults.empty());
  const MapStatement& s = parsed.statement;
  EXPECT_EQ(s.typeWord, "U64");
  EXPECT_EQ(s.name, "counter");
  EXPECT_EQ(s.directionWord, "Input");
  EXPECT_EQ(s.direction, Direction::input);
  EXPECT_EQ(s.index, "2401");
  EXPECT_EQ(s.subindexText, "254");
  EXPECT_EQ(s.subindex, 254);
  EXPECT_EQ(s.widthBits, 64);
  EXPECT_EQ(s.lineNumber, 9);
  EXPECT_EQ(s.typeSpan, (TextSpan{7, 3}));
  // Each span must cut its own word out of the untrimmed line; index and subindex spans leave out
  // the 0x and the colon.
  for (const auto& [span, text] : std::vector<std::pair<TextSpan, std::string>>{
           {s.typeSpan, "U64"},
           {s.nameSpan, "counter"},
           {s.directionSpan, "Input"},
           {s.indexSpan, "2401"},
           {s.subindexSpan, "254"},
       }) {
    EXPECT_EQ(textAt(line, span), text);
  }
}

TEST(ParseMapStatement, WrongSyntaxSpansTheTrimmedLine) {
  const std::string line = "  mapping = 1;\t";
  const ParsedStatement parsed = parse(line, 4);
  EXPECT_FALSE(parsed.isStatement);
  EXPECT_EQ(parsed.statement.lineNumber, 4);
  // An assertion, not an expectation, because faults[0] is read next and must exist.
  ASSERT_EQ(kindsOf(parsed), std::vector<FaultKind>{FaultKind::wrongSyntax});
  EXPECT_EQ(textAt(line, parsed.faults[0].span), "mapping = 1;");
}

TEST(ParseMapStatement, EveryFaultOfAStatementInReportOrder) {
  // One line with four independent faults: a fault in one part does not stop the checks of the
  // later ones, and the line still counts as a statement.
  const std::string line = "map X speed as sideways 0x604:300";
  const ParsedStatement parsed = parse(line);
  EXPECT_TRUE(parsed.isStatement);
  EXPECT_EQ(kindsOf(parsed),
            (std::vector<FaultKind>{FaultKind::undefinedType, FaultKind::undefinedDirection,
                                    FaultKind::indexNotFourDigits, FaultKind::subindexOutOfRange}));
  std::vector<std::string> texts;
  for (const StatementFault& fault : parsed.faults) texts.push_back(textAt(line, fault.span));
  EXPECT_EQ(texts, (std::vector<std::string>{"X", "sideways", "604", "300"}));
  EXPECT_EQ(parsed.statement.widthBits, 0);
  EXPECT_EQ(parsed.statement.direction, Direction::undefined);
}

// Of the two blanks after U16 one ends up in the type word, and "U16 " with its blank is no
// defined type. The subindex 00 brings no fault.
TEST(ParseMapStatement, BlankShiftedIntoTheTypeWord) {
  const ParsedStatement parsed = parse("map U16  speed as input 0x6040:00");
  EXPECT_EQ(parsed.statement.typeWord, "U16 ");
  EXPECT_EQ(kindsOf(parsed), std::vector<FaultKind>{FaultKind::undefinedType});
}

// Empty text gives 0 and leading zeros do not count. From 2147483648 on the result stays at
// 2147483647, however many digits follow, so a very long number cannot overflow.
TEST(SubindexValueOf, DecimalWithSaturation) {
  EXPECT_EQ(subindexValueOf(""), 0);
  EXPECT_EQ(subindexValueOf("0000000000012"), 12);
  EXPECT_EQ(subindexValueOf("254"), 254);
  EXPECT_EQ(subindexValueOf("2147483647"), 2147483647);
  EXPECT_EQ(subindexValueOf("2147483648"), 2147483647);
  EXPECT_EQ(subindexValueOf(std::string(5000, '9')), 2147483647);
}

}  // namespace
}  // namespace statement
