#include "pipe_child.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace host {
namespace {

using std::chrono::milliseconds;

const unsigned char* bytesOf(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(PipeChild, ExchangesBytesWithAChildThatAnswers) {
  PipeChild child;
  int number = 0;
  ASSERT_TRUE(child.start("/bin/cat", {}, &number));
  // Two rounds: the child keeps running between them, as a twin does between cycles.
  for (const std::string text : {"VMT1", "cycle"}) {
    ASSERT_TRUE(child.write(bytesOf(text), text.size()));
    std::string answer(text.size(), '\0');
    EXPECT_EQ(child.read(reinterpret_cast<unsigned char*>(answer.data()), answer.size(),
                         milliseconds(10000)),
              PipeRead::complete);
    EXPECT_EQ(answer, text);
  }
  // Closing its input ends it.
  EXPECT_EQ(child.finish(milliseconds(10000)), 0);
}

TEST(PipeChild, AChildThatDoesNotAnswerInTime) {
  PipeChild child;
  int number = 0;
  ASSERT_TRUE(child.start("/bin/sleep", {"60"}, &number));
  unsigned char byte = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(child.read(&byte, 1, milliseconds(200)), PipeRead::timedOut);
  // Killed at the limit, not waited for: no exit code.
  EXPECT_EQ(child.finish(milliseconds(200)), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(PipeChild, AChildThatDies) {
  struct Case {
    const char* script;
    std::optional<int> code;
  };
  // Part of an answer, then the end: a read of more sees the end, not a hang.
  for (const Case& c : {Case{"printf ab; exit 3", 3}, Case{"printf ab; kill -KILL $$", {}}}) {
    SCOPED_TRACE(c.script);
    PipeChild child;
    int number = 0;
    ASSERT_TRUE(child.start("/bin/sh", {"-c", c.script}, &number));
    unsigned char bytes[4];
    EXPECT_EQ(child.read(bytes, sizeof bytes, milliseconds(10000)), PipeRead::ended);
    EXPECT_EQ(child.finish(milliseconds(10000)), c.code);
  }
  // Writing to a child that is gone fails instead of ending this process with SIGPIPE.
  PipeChild child;
  int number = 0;
  ASSERT_TRUE(child.start("/bin/sh", {"-c", "exit 0"}, &number));
  unsigned char byte = 0;
  EXPECT_EQ(child.read(&byte, 1, milliseconds(10000)), PipeRead::ended);
  const std::string text(1 << 20, 'x');
  EXPECT_FALSE(child.write(bytesOf(text), text.size()));
}

TEST(PipeChild, AProgramThatCannotRunEndsAt127) {
  PipeChild child;
  int number = 0;
  ASSERT_TRUE(child.start("/nonexistent/twin", {}, &number));
  unsigned char byte = 0;
  EXPECT_EQ(child.read(&byte, 1, milliseconds(10000)), PipeRead::ended);
  EXPECT_EQ(child.finish(milliseconds(10000)), 127);
}

}  // namespace
}  // namespace host
