#include "mapping_list.h"

#include <gtest/gtest.h>

namespace bindscan {
namespace {

statement::MapStatement statementOf(statement::Direction direction, const std::string& index,
                                    std::int32_t subindex, int widthBits) {
  statement::MapStatement statement;
  statement.direction = direction;
  statement.index = index;
  statement.subindex = subindex;
  statement.widthBits = widthBits;
  return statement;
}

TEST(MappingListText, EverySectionKeywordThenItsTokensInSourceOrder) {
  Accumulators accumulators;
  EXPECT_EQ(mappingListText(accumulators), "in;out;inout;");
  accumulate(accumulators, statementOf(statement::Direction::inOut, "2402", 0, 8), 1);
  accumulate(accumulators, statementOf(statement::Direction::input, "6040", 0, 16), 1);
  accumulate(accumulators, statementOf(statement::Direction::input, "6041", 1, 16), 1);
  EXPECT_EQ(mappingListText(accumulators), "in;$60400010;$60410110;out;inout;$24020008;");
}

}  // namespace
}  // namespace bindscan
