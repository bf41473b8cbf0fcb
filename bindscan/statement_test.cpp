/*
 * Tests the word tables and the subindex conversion by direct calls, and the handling of whole
 * statements through a fixture. The fixture holds accumulators and an error flag that live through
 * one test, so that later lines build on earlier ones, while the captured output is replaced with
 * each line. Expected outputs are complete, which also shows that nothing else was printed.
 */
#include "statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The last row holds near misses: wrong case, a missing zero, a trailing blank and the empty text
// all have to give an empty code.
TEST(LengthCodeOf, TypeWordsAndNearMisses) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"UINT", "20"}, {"INT", "20"}, {"U32", "20"}, {"S32", "20"}, {"U16", "10"},
      {"S16", "10"},  {"U08", "08"}, {"S08", "08"}, {"U64", "40"}, {"S64", "40"},
      {"u16", ""},    {"U8", ""},    {"U16 ", ""},  {"", ""},      {"uint", ""},
  };
  for (const auto& [word, code] : table) EXPECT_EQ(lengthCodeOf(word), code) << word;
}

TEST(DirectionOf, DirectionWordsAndNearMisses) {
  const std::vector<std::pair<std::string, Direction>> table = {
      {"input", Direction::input},    {"Input", Direction::input},
      {"output", Direction::output},  {"Output", Direction::output},
      {"inout", Direction::inOut},    {"Inout", Direction::inOut},
      {"InOut", Direction::inOut},    {"INPUT", Direction::undefined},
      {"inOut", Direction::undefined}, {"input ", Direction::undefined},
      {"", Direction::undefined},
  };
  // The word is added to the failure text, since the loop would not show otherwise which entry
  // failed.
  for (const auto& [word, direction] : table) EXPECT_EQ(directionOf(word), direction) << word;
}

// Covers leading zeros, which must not count towards the size, the largest value that fits, the
// first that does not, and a text far too long for any integer type.
TEST(SubindexValueOf, DecimalWithSaturation) {
  EXPECT_EQ(subindexValueOf(""), 0);
  EXPECT_EQ(subindexValueOf("0000000000012"), 12);
  EXPECT_EQ(subindexValueOf("254"), 254);
  EXPECT_EQ(subindexValueOf("2147483647"), 2147483647);
  EXPECT_EQ(subindexValueOf("2147483648"), 2147483647);
  EXPECT_EQ(subindexValueOf(std::string(5000, '9')), 2147483647);
}

class ProcessMapStatement : public ::testing::Test {
 protected:
  bool process(const std::string& line, std::int64_t lineNumber = 1) {
    // Capturing has to begin before the call and end right after it; GoogleTest allows one capture
    // of the standard output at a time.
    testing::internal::CaptureStdout();
    const bool matched = processMapStatement(line, lineNumber, accumulators, errorFlag);
    output = testing::internal::GetCapturedStdout();
    return matched;
  }

  // Made by makeAccumulators and not left empty, because each section text starts with the name of
  // its direction, such as "in;".
  Accumulators accumulators = makeAccumulators();
  bool errorFlag = false;
  std::string output;
};

TEST_F(ProcessMapStatement, AcceptedStatementExtendsOnlyItsDirection) {
  EXPECT_TRUE(process("map U16 speed as input 0x6040:00"));
  EXPECT_TRUE(process("map U64 counter as Input 0x2401:254"));
  EXPECT_FALSE(errorFlag);
  EXPECT_EQ(output, "");
  EXPECT_EQ(accumulators[0].count, 2);
  EXPECT_EQ(accumulators[0].memberDeclarations, "U16 speed;\nU64 counter;\n");
  // The first token is index 6040, subindex 00 and length code 10; in the second, subindex 254
  // appears as hexadecimal fe and U64 as 40.
  EXPECT_EQ(accumulators[0].sectionText, "in;$60400010;$2401fe40;");
  EXPECT_EQ(accumulators[1].count, 0);
  EXPECT_EQ(accumulators[1].sectionText, "out;");
  EXPECT_EQ(accumulators[2].sectionText, "inout;");
}

TEST_F(ProcessMapStatement, WrongSyntaxAddsNothing) {
  // Begins with "map", but no white space follows the keyword, so the match fails.
  EXPECT_FALSE(process("mapping = 1;", 4));
  EXPECT_TRUE(errorFlag);
  EXPECT_EQ(output, "Error: wrong syntax in line 4.\n");
  for (const DirectionAccumulator& accumulator : accumulators) EXPECT_EQ(accumulator.count, 0);
}

TEST_F(ProcessMapStatement, FaultyStatementStillCountsButUndefinedDirectionDoesNot) {
  EXPECT_TRUE(process("map X speed as output 0x604:300", 7));
  EXPECT_EQ(output,
            "Error: undefined type X in line 7.\n"
            "Error: index 604 in line 7 is not 4 digits long.\n"
            "Error: subindex 300 in line 7 is not between 0 and 254.\n");
  EXPECT_EQ(accumulators[1].count, 1);
  // The undefined type is taken over as written.
  EXPECT_EQ(accumulators[1].memberDeclarations, "X speed;\n");

  EXPECT_TRUE(process("map U16 speed as sideways 0x6040:0", 8));
  EXPECT_EQ(output, "Error: undefined direction sideways in line 8.\n");
  EXPECT_EQ(accumulators[0].count + accumulators[1].count + accumulators[2].count, 1);
  EXPECT_TRUE(errorFlag);
}

TEST_F(ProcessMapStatement, LimitMessageFromTheSeventeenthOn) {
  for (int n = 0; n < 16; ++n) process("map U08 v as inout 0x2000:1");
  // Sixteen statements are still within the limit, so the flag must be down until the next one.
  EXPECT_FALSE(errorFlag);
  process("map U08 v as inout 0x2000:1", 17);
  // Two line breaks at the end: one belongs to the message, the other comes from printing it as a
  // line.
  EXPECT_EQ(output,
            "Error: maximum number of inoutput-parameters exceeded (maximum is 16). "
            "Current count: 17;\n\n");
  process("map U08 v as inout 0x2000:1", 18);
  EXPECT_EQ(output,
            "Error: maximum number of inoutput-parameters exceeded (maximum is 16). "
            "Current count: 18;\n\n");
  EXPECT_TRUE(errorFlag);
}

TEST_F(ProcessMapStatement, CountGoesOnPastThirtyTwoBits) {
  // Set by hand to the largest signed 32-bit value, so that a single statement carries the count
  // past it; with a 32-bit counter the next step would overflow.
  accumulators[0].count = 2147483647;
  process("map U16 v as input 0x2000:1", 2147483648);
  EXPECT_EQ(output,
            "Error: maximum number of input-parameters exceeded (maximum is 16). "
            "Current count: 2147483648;\n\n");
  EXPECT_EQ(accumulators[0].count, 2147483648);
}
