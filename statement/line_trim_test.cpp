/*
 * Runs trimLine over a table of lines and checks both of its results, the text that is left and
 * the count of bytes cut in front.
 */
#include "statement/line_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statement {
namespace {

TEST(TrimLine, TheSixWhiteSpaceBytesOnBothSides) {
  struct Row {
    std::string line;
    std::string trimmed;
    std::size_t leading;
  };
  const std::vector<Row> table = {
      {"", "", 0},
      {" \t\n\v\f\r", "", 6},
      {"  int a;\t", "int a;", 2},
      {"map x", "map x", 0},
      {"\r\n a b \f", "a b", 3},
      // Other bytes are text: NUL, NBSP in UTF-8 and Latin-1, Ctrl-Z.
      {std::string("\0a\0", 3), std::string("\0a\0", 3), 0},
      {"\xC2\xA0x\xA0", "\xC2\xA0x\xA0", 0},
      {"\x1A", "\x1A", 0},
  };
  for (const Row& row : table) {
    // Starts at a value no row expects, so a trimLine that left it unwritten would fail.
    std::size_t leading = 99;
    EXPECT_EQ(trimLine(row.line, &leading), row.trimmed);
    EXPECT_EQ(leading, row.leading);
  }
}

}  // namespace
}  // namespace statement
