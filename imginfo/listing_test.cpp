#include "listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finding.h"

namespace imginfo {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(HexBytes, EachByteWithABlankInFront) {
  const std::pair<Bytes, std::string> table[] = {
      {{}, ""},
      {{0x4B, 0x52, 0x50, 0x58}, " 4B 52 50 58"},
      {{0x00, 0x0F, 0xA0, 0xFF}, " 00 0F A0 FF"},
  };
  for (const auto& [bytes, text] : table) EXPECT_EQ(hexBytes(bytes), text) << text;
}

TEST(MagicCharacters, PrintableCharactersAndDotsForTheRest) {
  const std::pair<Bytes, std::string> table[] = {
      {{'K', 'R', 'P', 'X'}, "KRPX"},
      {{0x00, '\n', 0x7F, 0xC3}, "...."},
      {{'"', '\\', ' ', '~'}, ".. ~"},
      {{}, ""},
  };
  for (const auto& [bytes, text] : table) EXPECT_EQ(magicCharacters(bytes), text) << text;
}

// Warnings and notes stand above the problems, each kind in its own order, whatever the order in
// which they were found; the count is of the problems alone.
TEST(FindingLines, RemarksThenProblemsThenTheirCount) {
  const od::Diagnostics findings = {
      problem("a", "first problem"),
      finding(od::Severity::warning, "b", "a warning"),
      problem("c", "second problem"),
      finding(od::Severity::note, "d", "a note"),
  };
  EXPECT_EQ(findingLines(findings),
            "warning: a warning\nnote: a note\nproblem: first problem\nproblem: second problem\n"
            "problems: 2\n");
  EXPECT_EQ(findingLines({}), "problems: 0\n");
  EXPECT_EQ(findingLines({finding(od::Severity::note, "d", "n")}), "note: n\nproblems: 0\n");
}

}  // namespace
}  // namespace imginfo
