#include "coverage_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// 0x00: cmp r0, #0; beq 0x08           (block A, a conditional branch at its end)
// 0x04: movs r1, #1; movs r2, #2       (block B, the fall-through)
// 0x08: cmp r1, #0; it ne; bxne lr     (block C, a return under an IT condition)
// 0x0e: movs r0, #0; cbz r0, 0x14      (block D)
// 0x12: nop
// 0x14: bx lr
const std::vector<unsigned char> kCode = {0x00, 0x28, 0x01, 0xd0, 0x01, 0x21, 0x02, 0x22,
                                          0x00, 0x29, 0x18, 0xbf, 0x70, 0x47, 0x00, 0x20,
                                          0x00, 0xb1, 0x00, 0xbf, 0x70, 0x47};

UserCode wholeCode() {
  UserCode code;
  code.files = {"a.cpp"};
  code.ranges = {{0x00, 0x04, 0, 1}, {0x04, 0x08, 0, 2}, {0x08, 0x0e, 0, 3},
                 {0x0e, 0x12, 0, 4}, {0x12, 0x14, 0, 5}, {0x14, 0x16, 0, 6}};
  return code;
}

struct Run {
  std::uint32_t address;
  std::uint32_t size;
};

void runBlocks(CoverageCounter& counter, const std::vector<Run>& blocks, int* reads) {
  for (const Run& block : blocks)
    counter.ran(block.address, block.size, [reads](std::uint32_t at, std::uint32_t size) {
      ++*reads;
      return std::vector<unsigned char>(kCode.begin() + at, kCode.begin() + at + size);
    });
}

TEST(CoverageCounterTest, BranchesGoTheWayTheNextBlockShows) {
  CoverageCounter counter;
  ASSERT_TRUE(counter.usable());
  counter.reserve(0x100);
  int reads = 0;
  // Cycle 1: beq not taken, bxne taken (the cycle returns); cycle 2: beq taken, bxne not taken,
  // cbz taken; cycle 3 faults right after the beq, whose way stays unknown.
  runBlocks(counter, {{0x00, 4}, {0x04, 4}, {0x08, 6}}, &reads);
  counter.cycleEnded(true);
  runBlocks(counter, {{0x00, 4}, {0x08, 6}, {0x0e, 4}, {0x14, 2}}, &reads);
  counter.cycleEnded(true);
  runBlocks(counter, {{0x00, 4}}, &reads);
  counter.cycleEnded(false);
  EXPECT_EQ(reads, 5);  // each of the five blocks decoded once

  const CoverageCounts counts = counter.counts(kCode, wholeCode());
  const std::map<std::uint32_t, std::uint64_t> instructions = {
      {0x00, 3}, {0x02, 3}, {0x04, 1}, {0x06, 1}, {0x08, 2}, {0x0a, 2},
      {0x0c, 2}, {0x0e, 1}, {0x10, 1}, {0x12, 0}, {0x14, 1}};
  EXPECT_EQ(counts.instructions, instructions);
  ASSERT_EQ(counts.branches.size(), 3u);
  const std::uint64_t ways[3][3] = {{0x02, 1, 1}, {0x0c, 1, 1}, {0x10, 1, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counts.branches[i].address, ways[i][0]);
    EXPECT_EQ(counts.branches[i].taken, ways[i][1]);
    EXPECT_EQ(counts.branches[i].notTaken, ways[i][2]);
  }
}

TEST(CoverageCounterTest, CodeThatNeverRanIsCountedZero) {
  CoverageCounter counter;
  ASSERT_TRUE(counter.usable());
  const CoverageCounts counts = counter.counts(kCode, wholeCode());
  EXPECT_EQ(counts.instructions.size(), 11u);
  for (const auto& [address, count] : counts.instructions) EXPECT_EQ(count, 0u) << address;
  EXPECT_EQ(counts.branches.size(), 3u);
}

// cmp r0, #0; ite eq; moveq r1, #1; movne r1, #2; bx lr: a ?: without a branch.
TEST(CoverageCounterTest, AnItBlockIsCountedByItsHookOnceTheBlockRunsAgain) {
  const std::vector<unsigned char> code = {0x00, 0x28, 0x0c, 0xbf, 0x01,
                                           0x21, 0x02, 0x21, 0x70, 0x47};
  CoverageCounter counter;
  ASSERT_TRUE(counter.usable());
  counter.reserve(0x100);
  const auto read = [&code](std::uint32_t at, std::uint32_t size) {
    return std::vector<unsigned char>(code.begin() + at, code.begin() + at + size);
  };
  // Seen first, the block is not counted: it is to run again with the hook.
  EXPECT_FALSE(counter.ran(0, 10, read));
  const std::vector<CoverageCounter::Conditional> found = counter.takeConditionals();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].address, 2u);
  EXPECT_EQ(found[0].condition, 0u);  // eq
  for (const bool holds : {true, false, false}) {
    EXPECT_TRUE(counter.ran(0, 10, read));
    counter.conditionRan(found[0].index, holds);
    counter.cycleEnded(true);
  }
  EXPECT_TRUE(counter.takeConditionals().empty());

  UserCode whole;
  whole.files = {"a.cpp"};
  whole.ranges = {{0, 10, 0, 1}};
  const CoverageCounts counts = counter.counts(code, whole);
  EXPECT_EQ(counts.instructions.at(0), 3u);
  ASSERT_EQ(counts.branches.size(), 1u);
  EXPECT_EQ(counts.branches[0].address, 2u);
  EXPECT_EQ(counts.branches[0].taken, 1u);
  EXPECT_EQ(counts.branches[0].notTaken, 2u);
}

}  // namespace
}  // namespace vmmsim
