#include "text/blank.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

// Only a space and a tab: a line's other white space is no blank.
TEST(Blanks, SpaceAndTabOnly) {
  const std::pair<std::string, std::string> trims[] = {
      {"", ""},
      {" \t ", ""},
      {"\tkey = value ", "key = value"},
      {"\r\vvalue\f\n", "\r\vvalue\f\n"},
      {" a \r", "a \r"},
  };
  for (const auto& [text, trimmed] : trims) EXPECT_EQ(trimBlanks(text), trimmed) << text;

  const std::string line = "#  \tinclude \v<x>";
  EXPECT_EQ(skipBlanks(line, 0), 0u);
  EXPECT_EQ(skipBlanks(line, 1), 4u);
  EXPECT_EQ(skipBlanks(line, 11), 12u);  // a vertical tab ends the run
  EXPECT_EQ(skipBlanks("  ", 0), 2u);
}

}  // namespace
}  // namespace text
