/*
 * Runs Output on a temporary file and on a device that refuses writes.
 */
#include "console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string contentsOf(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // An int keeps the byte 0xFF apart from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(Output, WritesBytesAsGivenAndLinesWithTheirEnd) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  host::Output out(file);
  // The explicit length carries the text past its NUL.
  out.print(std::string("a\0b", 3));
  out.printLine("line");
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(contentsOf(file), std::string("a\0bline\n", 8));
  std::fclose(file);
}

#ifndef _WIN32
TEST(Output, FlushTellsThatTheTextDidNotArrive) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  host::Output out(full);
  // Four bytes fit stdio's buffer, so the failure shows at the flush.
  out.print("lost");
  EXPECT_FALSE(out.flush());
  std::fclose(full);
}
#endif

}  // namespace
