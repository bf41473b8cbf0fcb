/*
 * Checks the skeleton filling on short strings and the generated blocks on statements parsed from
 * map lines, without touching a file. The blocks are compared as whole texts, so a changed space
 * or newline fails the test too.
 */
#include "declaration_files.h"

#include <gtest/gtest.h>

#include <string>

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
  // Each text is a std::string of its own because fillSkeleton changes its argument in place; the
  // copy in before shows that a failed call leaves it unchanged.
  for (std::string text : {"", "/* CONTENT */\n", "/*content*/\n", "/*CONTENT*\n"}) {
    const std::string before = text;
    EXPECT_FALSE(fillSkeleton(text, "X")) << before;
    EXPECT_EQ(text, before);
  }
}

// A statement as the scan parses it from its line.
statement::MapStatement parsed(const std::string& line) {
  return statement::parseMapStatement(line, 0, 1).statement;
}

TEST(Blocks, OnlyDirectionsWithStatementsInFixedOrder) {
  Accumulators accumulators;
  // The inout statement goes in first but is expected last: the order comes from kDirections, not
  // from the source. Within the inputs, speed stays before mode. The last argument is the
  // statement's number within its own direction.
  accumulate(accumulators, parsed("map U32 counter as inout 0x2400:1"), 1);
  accumulate(accumulators, parsed("map U16 speed as input 0x6040:0"), 1);
  accumulate(accumulators, parsed("map S08 mode as Input 0x6060:0"), 2);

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
  accumulate(accumulators, parsed("map U16 a as output 0x6041:0"), 1);
  EXPECT_EQ(declarationBlock(accumulators),
            "typedef PACKED(struct{\nU16 a;\n}) out_type;\nextern out_type Out;\n\n");
  // This block ends with a newline, while the one above, which ends with InOut, does not.
  EXPECT_EQ(placementBlock(accumulators), "out_type __attribute__((section(\".outputs\"))) Out;\n");
}

}  // namespace
}  // namespace bindscan
