/*
 * Compares the complete list text, first with no statements and then with a mix of directions,
 * widths and ways to write a subindex.
 */
#include "mapping_list.h"

#include <gtest/gtest.h>

#include <string>

namespace bindscan {
namespace {

// A statement as the scan parses it from its line.
statement::MapStatement parsed(const std::string& line) {
  return statement::parseMapStatement(line, 0, 1).statement;
}

TEST(MappingListText, EverySectionKeywordThenItsTokensInSourceOrder) {
  Accumulators accumulators;
  EXPECT_EQ(mappingListText(accumulators), "in;out;inout;");
  // Added first but listed last, since sections follow kDirections. The subindex left out after
  // the colon comes out as 00.
  accumulate(accumulators, parsed("map U08 flags as inout 0x2402:"), 1);
  accumulate(accumulators, parsed("map U16 speed as input 0x6040:00"), 1);
  // Subindex 254 is read as decimal and becomes fe, and the 64 bits become 40.
  accumulate(accumulators, parsed("map S64 count as Input 0x607a:254"), 2);
  EXPECT_EQ(mappingListText(accumulators), "in;$60400010;$607afe40;out;inout;$24020008;");
}

}  // namespace
}  // namespace bindscan
