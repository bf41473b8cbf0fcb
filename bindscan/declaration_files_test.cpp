#include "declaration_files.h"

#include <gtest/gtest.h>

TEST(FillSkeleton, ReplacesOnlyTheFirstMarker) {
  std::string text = "a /*CONTENT*/ b\n/*CONTENT*/\n";
  EXPECT_TRUE(fillSkeleton(text, "X"));
  EXPECT_EQ(text, "a X b\n/*CONTENT*/\n");
}

TEST(FillSkeleton, EmptyBlockRemovesTheMarker) {
  std::string text = "/*CONTENT*/\n";
  EXPECT_TRUE(fillSkeleton(text, ""));
  EXPECT_EQ(text, "\n");
}

TEST(FillSkeleton, MarkerWrittenAnotherWayIsNoMarker) {
  for (std::string text : {"", "/* CONTENT */\n", "/*content*/\n", "/*CONTENT*\n"}) {
    const std::string before = text;
    EXPECT_FALSE(fillSkeleton(text, "X")) << before;
    EXPECT_EQ(text, before);
  }
}

TEST(Blocks, OnlyDirectionsWithStatementsInFixedOrder) {
  Accumulators accumulators = makeAccumulators();
  accumulators[2].count = 1;
  accumulators[2].memberDeclarations = "U32 counter;\n";
  accumulators[0].count = 1;
  accumulators[0].memberDeclarations = "U16 speed;\n";

  EXPECT_EQ(declarationBlock(accumulators),
            "typedef PACKED(struct{\nU16 speed;\n}) in_type;\nextern in_type In;\n\n"
            "typedef PACKED(struct{\nU32 counter;\n}) inOut_type;\nextern inOut_type InOut;\n\n");
  EXPECT_EQ(placementBlock(accumulators),
            "in_type __attribute__((section(\".inputs\"))) In;\n"
            "inOut_type __attribute__((section(\".inoutputs\"))) InOut;");
  EXPECT_EQ(declarationBlock(makeAccumulators()), "");
  EXPECT_EQ(placementBlock(makeAccumulators()), "");
}
