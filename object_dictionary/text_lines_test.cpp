/*
 * Checks the line cutter by comparing one string per case. linesOf feeds the bytes in pieces of a
 * chosen size, calls finish and joins what the handler received. Both tests run a table of cases
 * twice, once with pieces larger than any case and once byte by byte, and expect the same lines.
 */
#include "text_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace od {
namespace {

// The lines as "number:text|", the bytes fed in pieces of the given size; a cut line as
// "number:text/length|".
std::string linesOf(const std::string& bytes, std::size_t piece = 1 << 16,
                    std::size_t kept = std::numeric_limits<std::size_t>::max()) {
  std::string out;
  TextLines lines(
      [&](std::string_view text, std::int64_t number, std::uint64_t length) {
        out += std::to_string(number) + ":" + std::string(text);
        // A line that exactly fills the limit has equal lengths and gets no suffix.
        if (length != text.size()) out += "/" + std::to_string(length);
        out += "|";
      },
      kept);
  for (std::size_t at = 0; at < bytes.size(); at += piece) lines.feed(bytes.substr(at, piece));
  // Also decides the encoding of inputs under four bytes, such as "\n\na".
  lines.finish();
  return out;
}

TEST(TextLines, EveryLineEndAndTheCommonEncodings) {
  const struct {
    const char* what;
    // A std::string, since the UTF-16 cases contain zero bytes; those are built with an explicit
    // length, as a plain literal would stop at the first zero.
    std::string bytes;
    std::string lines;
  } cases[] = {
      {"LF", "a\nb\n", "1:a|2:b|"},
      {"CR LF", "a\r\nb", "1:a|2:b|"},
      {"lone CR", "a\rb\r", "1:a|2:b|"},
      {"CR CR LF is two line ends", "a\r\r\nb\r\n", "1:a|2:|3:b|"},
      {"blank lines count", "\n\na", "1:|2:|3:a|"},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF[x]\n", "1:[x]|"},
      {"trailing Ctrl-Z ends the file", "a\r\n\x1A", "1:a|"},
      {"Ctrl-Z with line ends behind it", "a\x1A\r\n\x1A\x1A \n", "1:a|"},
      {"Ctrl-Z within the text is a byte of its line", "a\x1A\nb\n", "1:a\x1A|2:b|"},
      {"UTF-16 LE with a byte order mark", std::string("\xFF\xFE[\0x\0]\0\r\0\n\0\xFC\0", 14),
       "1:[x]|2:\xC3\xBC|"},
      {"UTF-16 BE without one", std::string("\0[\0x\0]\0\n\xD8\x3D\xDE\x00", 12),
       "1:[x]|2:\xF0\x9F\x98\x80|"},
      {"a lone surrogate and an odd byte",
       std::string("\xFF\xFE"
                   "a\0\x00\xDC\n\0b",
                   9),
       "1:a\xEF\xBF\xBD|2:\xEF\xBF\xBD|"},
      {"no zero bytes: not UTF-16", std::string("\0\x01\xFF garbage", 11),
       std::string("1:\0\x01\xFF garbage|", 14)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linesOf(c.bytes), c.lines) << c.what;
    // Whatever the pieces the bytes arrive in.
    EXPECT_EQ(linesOf(c.bytes, 1), c.lines) << c.what << ", byte by byte";
  }
}

TEST(TextLines, ALongLineIsCutWithItsLengthTold) {
  const struct {
    const char* what;
    std::string bytes;
    std::string lines;
  } cases[] = {
      {"at the limit and past it", "abcd\nabcdef\r\nab\n", "1:abcd|2:abcd/6|3:ab|"},
      {"the last line without an end", "x\nabcdefgh", "1:x|2:abcd/8|"},
      {"a cut line of UTF-16",
       std::string("\xFF\xFE"
                   "a\0b\0c\0d\0e\0\n\0",
                   14),
       "1:abcd/5|"},
  };
  for (const auto& c : cases) {
    // Keeps 4 bytes: "abcdef" comes out as "abcd/6". The UTF-16 case gives 5, not 10, because the
    // length counts the decoded UTF-8 bytes.
    EXPECT_EQ(linesOf(c.bytes, 1 << 16, 4), c.lines) << c.what;
    EXPECT_EQ(linesOf(c.bytes, 1, 4), c.lines) << c.what << ", byte by byte";
  }
}

}  // namespace
}  // namespace od
