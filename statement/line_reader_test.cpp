/*
 * Reads streams to their end through LineReader and compares the lines, with string streams for
 * ordinary text and a failing stream buffer for read errors. The cases centre on the end of the
 * file, on lines about as long as the reader's buffer and on what is left of a line when reading
 * breaks off.
 */
#include "statement/line_reader.h"

#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace statement {
namespace {

using Lines = std::vector<std::string>;

Lines linesOf(std::istream& in, bool* readError = nullptr) {
  LineReader reader(in);
  Lines lines;
  std::string_view line;
  while (reader.next(&line) == LineRead::line) lines.emplace_back(line);
  // A further call after the end must give the end again, not one more empty line.
  EXPECT_EQ(reader.next(&line), LineRead::end);
  if (readError != nullptr) *readError = reader.hadReadError();
  return lines;
}

Lines linesOf(const std::string& text) {
  std::istringstream in(text);
  // Starts as true, so the check below passes only if the reader's false was really stored.
  bool readError = true;
  Lines lines = linesOf(in, &readError);
  EXPECT_FALSE(readError);
  return lines;
}

// A CR stays in its line, and zero bytes are text, because the reader takes the length from gcount
// and not from the terminating zero.
TEST(LineReader, EndOfFileIsMetOnlyByARead) {
  EXPECT_EQ(linesOf(""), Lines({""}));
  EXPECT_EQ(linesOf("\n"), Lines({"", ""}));
  EXPECT_EQ(linesOf("a\nb"), Lines({"a", "b"}));
  EXPECT_EQ(linesOf("a\nb\n"), Lines({"a", "b", ""}));
  EXPECT_EQ(linesOf("a\rb\r\n"), Lines({"a\rb\r", ""}));
  EXPECT_EQ(linesOf(std::string("\0a\0\n\0", 5)), Lines({std::string("\0a\0", 3), {"\0", 1}}));
}

// Lines around the sizes at which the reader's buffer grows, and far beyond them, with and
// without a newline after them, between short lines.
TEST(LineReader, LongLinesWhole) {
  // A buffer of 4096 holds 4095 characters and the terminating zero, so 4096 is the first length
  // here that makes it grow; 8191 and 8192 stand on either side of the next step.
  for (const std::size_t length : {4094u, 4095u, 4096u, 4097u, 8191u, 8192u, 100000u, 1100000u}) {
    std::string line(length, 'x');
    // A changing letter every 997 bytes ('a' at 0, 'j' at 997, as 997 % 26 is 9) makes a lost or
    // shifted part visible, which a run of equal characters would hide.
    for (std::size_t i = 0; i < length; i += 997) line[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(linesOf(line), Lines({line})) << length;
    EXPECT_EQ(linesOf("a\n" + line + "\nb\n"), Lines({"a", line, "b", ""})) << length;
    // The second long line is read into a buffer that has already grown.
    EXPECT_EQ(linesOf(line + "\n" + line), Lines({line, line})) << length;
  }
}

// Serves its text, then fails the way a file stream does when the operating system reports a
// read error: by throwing from underflow.
class FailingBuffer : public std::streambuf {
 public:
  // The get area points into text_, so text_ must stay unchanged while the buffer is in use.
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the get area is used up. The istream catches the exception and sets badbit, from
  // which next() records the read error.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string text_;
};

TEST(LineReader, AReadErrorEndsTheReadingAfterTheLineItBroke) {
  struct Row {
    std::string before;
    Lines lines;
  };
  // The text before the error still counts as a line, even when it is empty, as after "a\n". The
  // 10000 characters make the buffer grow to 16384 before the error comes.
  const std::vector<Row> table = {
      {"", {""}},
      {"ab", {"ab"}},
      {"a\nb", {"a", "b"}},
      {"a\n", {"a", ""}},
      {"a\n" + std::string(10000, 'y'), {"a", std::string(10000, 'y')}},
  };
  for (const Row& row : table) {
    FailingBuffer buffer(row.before);
    std::istream in(&buffer);
    bool readError = false;
    EXPECT_EQ(linesOf(in, &readError), row.lines) << row.before;
    EXPECT_TRUE(readError) << row.before;
  }
}

}  // namespace
}  // namespace statement
