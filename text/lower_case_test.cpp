#include "text/lower_case.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(LowerCase, AsciiCapitalsOnly) {
  const std::pair<std::string, std::string> table[] = {
      {"", ""},
      {"ParameterName", "parametername"},
      {"U16 AS Input 0X6040", "u16 as input 0x6040"},
      {"\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96"},  // not ASCII: as it is
      {"@[`{", "@[`{"},                          // the neighbours of the letters
  };
  for (const auto& [text, lower] : table) EXPECT_EQ(lowerCase(text), lower) << text;
}

}  // namespace
}  // namespace text
