/*
 * Pins the messages, offsets and hints given for faulty map statements. A table drives
 * diagnoseWrongSyntax through one wrong line per row, while the second test calls the hint
 * functions for single parts directly. Messages are compared in full, so rewording one means
 * changing its row here as well.
 */
#include "statement_hint.h"

#include <gtest/gtest.h>

namespace mapcheck {
namespace {

// Each row has one fault in an otherwise well-formed statement where possible, so that it reaches
// a particular branch of the diagnosis.
TEST(StatementHint, NamesThePartOfAWrongLine) {
  struct Row {
    const char* line;
    // Counted in bytes from 0. In "map U16 speed as input 0x6040:00" the type is at 4, the name at
    // 8, "as" at 14, the direction at 17, the address at 23 and the subindex at 30.
    std::size_t offset;
    const char* message;
  };
  const Row rows[] = {
      {"map", 0, "wrong syntax: the map statement is empty"},
      {"mapping = 1;", 0, "wrong syntax: 'mapping' begins like the keyword map"},
      {"map U16 speed AS input 0x6040:00", 14, "wrong syntax: 'AS' is not the keyword as"},
      {"map U16 speed as input 0X6040:00", 24,
       "wrong syntax: '0X6040:00' begins with an "
       "upper-case 0X"},
      {"map U16 speed as input 0x6040:1a", 30, "wrong syntax: the subindex '1a' is not decimal"},
      {"map U16 speed as input 0x6040:0x10", 30,
       "wrong syntax: the subindex '0x10' is written in hex"},
      {"map U16 speed as input 0x6040:-1", 30, "wrong syntax: the subindex '-1' is negative"},
      {"map U16 speed as input 0x6040:00 // note", 33,
       "wrong syntax: text follows the subindex: '// note'"},
      {"map U16 speed as input 0x6040:00;", 32, "wrong syntax: text follows the subindex: ';'"},
      {"map U16 as input 0x6040:00", 8, "wrong syntax: the name is missing behind the type 'U16'"},
      {"map speed as input 0x6040:00", 4,
       "wrong syntax: the type is missing before the name 'speed'"},
      {"map U16 speed as input 0x6040", 23, "wrong syntax: '0x6040' has no colon and subindex"},
      {"map U16 speed as input 0x6040 :0", 30, "wrong syntax: white space before the colon"},
      {"map U16 speed as input 0x60G0:0", 27,
       "wrong syntax: the index in '0x60G0:0' holds 'G', which is no hex digit"},
      {"map U16 speed as input 6040:0", 23,
       "wrong syntax: the index in '6040:0' does not begin with 0x"},
      {"map U16 speed as input0x6040:0", 17,
       "wrong syntax: no white space before 0x in "
       "'input0x6040:0'"},
      {"map U16 speed input 0x6040:0", 14, "wrong syntax: the keyword 'as' is missing"},
      {"map U16 speed as 0x6040:0", 17,
       "wrong syntax: the direction is missing between 'as' and the address"},
      {"map U16 speed as input", 22,
       "wrong syntax: the address 0xINDEX:SUBINDEX is missing at the end"},
  };
  for (const Row& row : rows) {
    const SyntaxFinding finding = diagnoseWrongSyntax(row.line);
    // All rows share these expectations, so the line is printed to tell which row failed; the loop
    // then goes on with the rest.
    EXPECT_EQ(finding.offset, row.offset) << row.line;
    EXPECT_EQ(finding.message, row.message) << row.line;
    // Only the presence of a hint is required, which leaves its wording free.
    EXPECT_FALSE(finding.hint.empty()) << row.line;
  }
}

TEST(StatementHint, TypeDirectionAndIndexHints) {
  // Comparing just the beginning leaves the rest of a long hint open to change.
  EXPECT_EQ(undefinedTypeHint("U16 ", "speed").substr(0, 25), "a second white-space char");
  EXPECT_EQ(undefinedTypeHint("U16 speed", "").substr(0, 17), "the name is empty");
  EXPECT_EQ(undefinedTypeHint("speed", "U16"), "type and name are swapped: 'U16' is a type word");
  EXPECT_EQ(undefinedTypeHint("u16", "a"),
            "type words are written exactly so: did you mean 'U16'?");
  // "U8" differs from "U08" by more than case, so this takes the separate branch behind the table
  // lookup.
  EXPECT_EQ(undefinedTypeHint("U8", "a"), "type words are written exactly so: did you mean 'U08'?");
  EXPECT_EQ(undefinedDirectionHint("INPUT"),
            "direction words are written exactly so: write 'input' or 'Input'");
  // The gap alone would give the general hint on direction words; the "0x" behind it selects this
  // one.
  EXPECT_EQ(undefinedDirectionHint("input 0x6040:00").substr(0, 16), "a second address");
  EXPECT_EQ(indexLengthHint("604"), "write four hex digits, with leading zeros: 0x0604");
  // Five digits with one leading zero still fit once it is dropped, whereas the five of "60400" do
  // not.
  EXPECT_EQ(indexLengthHint("06040"), "drop the leading zeros: 0x6040");
  EXPECT_EQ(indexLengthHint("60400"), "an index has 16 bits: four hex digits");
}

}  // namespace
}  // namespace mapcheck
