#include "mapping_list.h"

#include <gtest/gtest.h>

TEST(MappingToken, IndexAsWrittenSubindexLowercaseHex) {
  EXPECT_EQ(mappingToken("6040", 0, "10"), "$60400010");
  EXPECT_EQ(mappingToken("607a", 10, "20"), "$607a0a20");
  EXPECT_EQ(mappingToken("607A", 254, "40"), "$607Afe40");
  EXPECT_EQ(mappingToken("A000", 1, "08"), "$A0000108");
}
