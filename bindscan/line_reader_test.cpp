/*
 * Runs LineReader over texts in memory and compares the complete list of lines, a last empty one
 * included.
 */
#include "line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bindscan {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

TEST(LineReader, EndOfFileIsMetOnlyByARead) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf(""), Lines({""}));
  // The first read stops at the newline without meeting the end; the second runs into the end and
  // yields the other empty line.
  EXPECT_EQ(linesOf("\n"), Lines({"", ""}));
  EXPECT_EQ(linesOf("a\nb"), Lines({"a", "b"}));
  EXPECT_EQ(linesOf("a\nb\n"), Lines({"a", "b", ""}));
  // Only a newline splits lines; carriage returns stay in the text.
  EXPECT_EQ(linesOf("a\rb\r\n"), Lines({"a\rb\r", ""}));
}

}  // namespace
}  // namespace bindscan
