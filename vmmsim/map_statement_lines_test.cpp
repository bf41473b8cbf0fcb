/*
 * Reads one small source from memory and checks that each direction's list holds the line numbers
 * of its own map statements, in their order.
 */
#include "map_statement_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vmmsim {
namespace {

TEST(MapStatementLinesTest, EachDirectionInTheOrderOfItsStatements) {
  std::istringstream source(
      "#include \"mapping.h\"\n"
      "map S32 speed as input 0x6000:01\n"
      "map U16 flags as InOut 0x6001:00\n"
      "// map U08 off as output 0x6002:00 is a comment\n"
      "  map S16 torque as output 0x6003:00\n"
      "map U08 mode as input 0x6004:00\n"
      "int main() { return 0; }\n");
  MapStatementLines lines;
  ASSERT_TRUE(readMapStatementLines(source, &lines));
  EXPECT_EQ(lines.lines[0], (std::vector<std::int64_t>{2, 6}));
  EXPECT_EQ(lines.lines[1], (std::vector<std::int64_t>{5}));
  EXPECT_EQ(lines.lines[2], (std::vector<std::int64_t>{3}));
}

}  // namespace
}  // namespace vmmsim
