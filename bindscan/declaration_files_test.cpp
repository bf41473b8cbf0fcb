#include "declaration_files.h"

#include <gtest/gtest.h>

namespace bindscan {
namespace {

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

statement::MapStatement statementOf(statement::Direction direction, const std::string& type,
                                    const std::string& name) {
  statement::MapStatement statement;
  statement.direction = direction;
  statement.typeWord = type;
  statement.name = name;
  return statement;
}

TEST(Blocks, OnlyDirectionsWithStatementsInFixedOrder) {
  Accumulators accumulators;
  accumulate(accumulators, statementOf(statement::Direction::inOut, "U32", "counter"), 1);
  accumulate(accumulators, statementOf(statement::Direction::input, "U16", "speed"), 1);
  accumulate(accumulators, statementOf(statement::Direction::input, "S08", "mode"), 1);

  EXPECT_EQ(declarationBlock(accumulators),
            "typedef PACKED(struct{\nU16 speed;\nS08 mode;\n}) in_type;\nextern in_type In;\n\n"
            "typedef PACKED(struct{\nU32 counter;\n}) inOut_type;\nextern inOut_type InOut;\n\n");
  EXPECT_EQ(placementBlock(accumulators),
            "in_type __attribute__((section(\".inputs\"))) In;\n"
            "inOut_type __attribute__((section(\".inoutputs\"))) InOut;");
  EXPECT_EQ(declarationBlock(Accumulators()), "");
  EXPECT_EQ(placementBlock(Accumulators()), "");
}

TEST(Blocks, OutputsOnly) {
  Accumulators accumulators;
  accumulate(accumulators, statementOf(statement::Direction::output, "U16", "a"), 1);
  EXPECT_EQ(declarationBlock(accumulators),
            "typedef PACKED(struct{\nU16 a;\n}) out_type;\nextern out_type Out;\n\n");
  EXPECT_EQ(placementBlock(accumulators), "out_type __attribute__((section(\".outputs\"))) Out;\n");
}

}  // namespace
}  // namespace bindscan
