/*
 * Tries Output on real streams: a temporary file read back, a device that refuses all data and a
 * pseudo-terminal. The last two are left out on Windows and skipped where the host lacks them.
 */
#include "console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace {

std::string contentsOf(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // An int keeps EOF apart from the byte 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(Output, WritesBytesAsGivenAndLinesWithTheirEnd) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  host::Output out(file);
  // The explicit length carries the NUL, at which a plain literal would end.
  out.print(std::string("a\0b", 3));
  out.printLine("line");
  EXPECT_TRUE(out.flush());
  // Three bytes, then four and the line end: 8.
  EXPECT_EQ(contentsOf(file), std::string("a\0bline\n", 8));
  std::fclose(file);
}

#ifndef _WIN32
TEST(Output, FlushTellsThatTheTextDidNotArrive) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  host::Output out(full);
  out.print("lost");
  EXPECT_FALSE(out.flush());
  std::fclose(full);
}

// A pseudo-terminal's other end stands for the terminal a user watches.
TEST(Output, TellsATerminalFromAFile) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(host::Output(file).isTerminal());
  std::fclose(file);

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    if (master >= 0) ::close(master);
    GTEST_SKIP() << "no pseudo-terminal";
  }
  // The other end opens only after grantpt and unlockpt, and while master is still open.
  std::FILE* terminal = std::fopen(::ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  EXPECT_TRUE(host::Output(terminal).isTerminal());
  std::fclose(terminal);
  ::close(master);
}
#endif

}  // namespace
