#include "mapping_fit.h"

#include <gtest/gtest.h>

namespace od {
namespace {

TEST(WidthFit, TheDataTypesWidthAloneCounts) {
  EXPECT_EQ(widthFit(0x0006, 16), WidthFit::fits);     // UNSIGNED16
  EXPECT_EQ(widthFit(0x0003, 16), WidthFit::fits);     // INTEGER16: the sign is no matter of width
  EXPECT_EQ(widthFit(0x0001, 8), WidthFit::fits);      // BOOLEAN travels as a byte
  EXPECT_EQ(widthFit(0x0008, 32), WidthFit::fits);     // REAL32
  EXPECT_EQ(widthFit(0x001B, 64), WidthFit::fits);     // UNSIGNED64
  EXPECT_EQ(widthFit(0x0006, 32), WidthFit::differs);  // a U32 on the controlword
  EXPECT_EQ(widthFit(0x0007, 8), WidthFit::differs);
  EXPECT_EQ(widthFit(0x0009, 32), WidthFit::unmappable);  // VISIBLE_STRING
  EXPECT_EQ(widthFit(0x0016, 32), WidthFit::unmappable);  // UNSIGNED24
  EXPECT_EQ(widthFit(0x0040, 32), WidthFit::unmappable);  // a type the table does not know
}

TEST(AccessFits, InputsReadOutputsWriteInOutputsDoBoth) {
  struct Case {
    Access access;
    bool input, output, inout;
  };
  const Case cases[] = {
      {Access::readOnly, true, false, false},     {Access::writeOnly, false, true, false},
      {Access::readWrite, true, true, true},      {Access::readWriteRead, true, true, true},
      {Access::readWriteWrite, true, true, true}, {Access::constant, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(accessFits(c.access, true, false), c.input);
    EXPECT_EQ(accessFits(c.access, false, true), c.output);
    EXPECT_EQ(accessFits(c.access, true, true), c.inout);
  }
}

}  // namespace
}  // namespace od
