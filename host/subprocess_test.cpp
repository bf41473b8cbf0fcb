/*
 * Runs real shell programs through runProgram and compares the bytes, exit code or failure that
 * come back. The cases cover normal exchange, traffic larger than a pipe, programs that do not
 * start and programs that outlive their limit. They need a POSIX host with sh on PATH.
 */
#include "subprocess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Zero leaves runProgram without a deadline, so poll and waitpid wait without end: a child that
// hangs also hangs the test.
constexpr std::chrono::milliseconds kNoLimit{0};

struct Exchange {
  const char* what;
  std::vector<std::string> arguments;  // of /bin/sh
  std::string input;
  std::string standardOutput;
  std::string standardError;
  std::optional<int> exitCode;
};

TEST(RunProgram, ExchangesBytesAndGivesTheExitStatus) {
  // The length 6 is spelled out because a string built from the literal alone would stop at the
  // NUL. In the printf case "sh" becomes $0, so "$@" starts at "a b". The 1 MiB input is more than
  // a pipe normally holds, so a write meets EPIPE once the shell has gone, and exchange takes that
  // as the end of the input.
  const Exchange cases[] = {
      {"input echoed, NUL and CR kept",
       {"-c", "cat"},
       std::string("a\0b\r\nc", 6),
       std::string("a\0b\r\nc", 6),
       "",
       0},
      {"both outputs apart, and the exit code",
       {"-c", "echo out; echo err >&2; exit 3"},
       "",
       "out\n",
       "err\n",
       3},
      {"arguments as they are",
       {"-c", "printf '%s|' \"$@\"", "sh", "a b", "", "'\""},
       "",
       "a b||'\"|",
       "",
       0},
      {"input left unread", {"-c", "exit 0"}, std::string(1 << 20, 'x'), "", "", 0},
      {"ended by a signal", {"-c", "kill -9 $$"}, "", "", "", std::nullopt},
  };
  for (const Exchange& c : cases) {
    host::ProgramOutput output;
    host::SubprocessError error;
    ASSERT_TRUE(host::runProgram("sh", c.arguments, c.input, kNoLimit, &output, &error))
        << c.what << ": errno " << error.number;
    EXPECT_EQ(output.standardOutput, c.standardOutput) << c.what;
    EXPECT_EQ(output.standardError, c.standardError) << c.what;
    EXPECT_EQ(output.exitCode, c.exitCode) << c.what;
  }
}

// More than a pipe holds, both ways at once: the program answers while it is still being fed.
TEST(RunProgram, LargeInputAndOutputDoNotStall) {
  std::string input;
  // Consecutive numbers, so that a lost, doubled or reordered piece shows as a mismatch; the loop
  // stops at the first size of 8 MiB or more.
  for (int i = 0; input.size() < (8u << 20); ++i) input += std::to_string(i) + '\n';
  host::ProgramOutput output;
  host::SubprocessError error;
  ASSERT_TRUE(host::runProgram("sh", {"-c", "tee /dev/stderr"}, input, kNoLimit, &output, &error))
      << error.number;
  EXPECT_EQ(output.standardOutput, input);
  EXPECT_EQ(output.standardError, input);
  EXPECT_EQ(output.exitCode, 0);
}

TEST(RunProgram, TellsAMissingProgramFromOneThatCannotStart) {
  host::ProgramOutput output;
  host::SubprocessError error;
  EXPECT_FALSE(host::runProgram("vmm-no-such-program", {}, "", kNoLimit, &output, &error));
  EXPECT_EQ(error.failure, host::SubprocessFailure::notFound);
  EXPECT_EQ(error.number, ENOENT);

  // A file that is there but is no program.
  EXPECT_FALSE(host::runProgram("/dev/null", {}, "", kNoLimit, &output, &error));
  // A name with a slash skips the PATH search, and executing a device fails with EACCES. Only
  // ENOENT maps to notFound.
  EXPECT_EQ(error.failure, host::SubprocessFailure::startFailed);
  EXPECT_EQ(error.number, EACCES);
}

// A program that never ends, whether it keeps its outputs open or closes them, is killed at the
// limit.
TEST(RunProgram, AProgramPastItsTimeLimitIsKilled) {
  // The first script reaches the deadline inside exchange, while poll waits on open outputs. The
  // second ends both outputs at once, so exchange returns 0 and the waitpid loop has to notice the
  // deadline.
  for (const char* script : {"sleep 30", "exec >&- 2>&-; sleep 30"}) {
    host::ProgramOutput output;
    host::SubprocessError error;
    EXPECT_FALSE(
        host::runProgram("sh", {"-c", script}, "", std::chrono::milliseconds(200), &output, &error))
        << script;
    EXPECT_EQ(error.failure, host::SubprocessFailure::timedOut) << script;
  }
}

}  // namespace
