/*
 * Pins down which bytes printableText rewrites: control characters, NUL and 0x7F included, become
 * \xNN, while printable ASCII and the two bytes of a UTF-8 letter pass through.
 */
#include "printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace imginfo {
namespace {

TEST(PrintableText, EscapesControlCharactersOnly) {
  EXPECT_EQ(printableText("a\nb\r\t\x7F$ \xC3\xA4"), "a\\x0Ab\\x0D\\x09\\x7F$ \xC3\xA4");
}

TEST(PrintableText, ANameCannotPassForALineOfTheListing) {
  EXPECT_EQ(printableText("evil\nproblems: 0\nx.usr"), "evil\\x0Aproblems: 0\\x0Ax.usr");
  EXPECT_EQ(printableText(std::string("\0x", 2)), "\\x00x");
}

}  // namespace
}  // namespace imginfo
