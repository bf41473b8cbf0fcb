#include "scan.h"

#include <gtest/gtest.h>

#include <sstream>

#include "text_file.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(LineReader, EndOfFileIsMetOnlyByARead) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf(""), Lines({""}));
  EXPECT_EQ(linesOf("\n"), Lines({"", ""}));
  EXPECT_EQ(linesOf("a\nb"), Lines({"a", "b"}));
  EXPECT_EQ(linesOf("a\nb\n"), Lines({"a", "b", ""}));
}

TEST(ScanLines, NumbersEveryLineAndKeepsRejectedLinesOut) {
  std::istringstream source("  int a;\n\nmap U16 x as input 0x6040:0\nmapping = 1;\n");
  std::ostringstream buildCopy;
  Accumulators accumulators = makeAccumulators();
  testing::internal::CaptureStdout();
  const bool errorFlag = scanLines(source, "prog.cpp", buildCopy, accumulators);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: wrong syntax in line 4.\n");
  EXPECT_TRUE(errorFlag);
  EXPECT_EQ(buildCopy.str(), "int a;\n\n//map U16 x as input 0x6040:0\n\n");
  EXPECT_EQ(accumulators[0].count, 1);
}
