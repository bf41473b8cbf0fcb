/*
 * Checks the token text by itself and then as input to the mapping list reader, so that the
 * writing and the reading side agree on the format.
 */
#include "mapping_token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image_layout.h"
#include "mapping_list_reader.h"

namespace image_format {
namespace {

TEST(LengthCodeOf, TwoHexDigitsForEntryWidthsOnly) {
  // 24 is a whole number of bytes but still no entry width; -8 and 256 lie outside the range of a
  // width byte.
  const struct {
    int width;
    std::string code;
  } table[] = {{8, "08"}, {16, "10"}, {32, "20"}, {64, "40"},
               {0, ""},   {24, ""},   {-8, ""},   {256, ""}};
  for (const auto& row : table) EXPECT_EQ(lengthCodeOf(row.width), row.code) << row.width;
}

// The index keeps its case while the subindex is always lowercase: "607A" with 254 gives
// "607Afe40".
TEST(MappingToken, IndexAsWrittenSubindexInLowercaseHex) {
  const struct {
    std::string index;
    std::int32_t subindex;
    int width;
    std::string token;
  } table[] = {
      {"6040", 0, 16, "$60400010"}, {"607a", 10, 32, "$607a0a20"}, {"607A", 254, 64, "$607Afe40"},
      {"A000", 1, 8, "$A0000108"},  {"2400", 15, 8, "$24000f08"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(mappingToken(row.index, row.subindex, row.width), row.token) << row.token;
  }
}

TEST(MappingToken, ReadsBackAsTheEntryValue) {
  SectionLists lists;
  std::string badToken;
  // The token is "$607afe40"; the "in;" is needed because a number before any section keyword is
  // refused.
  const std::string text = "in;" + mappingToken("607a", 254, 64) + ";";
  ASSERT_TRUE(readMappingList(text, &lists, &badToken)) << badToken;
  EXPECT_EQ(lists[0], std::vector<std::uint32_t>{entryValue(0x607A, 254, 64)});
}

}  // namespace
}  // namespace image_format
