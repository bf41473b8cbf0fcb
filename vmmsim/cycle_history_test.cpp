/*
 * Checks which cycles a CycleHistory keeps the memory of under a byte limit, and which records it
 * refuses. The table-driven test records cycles from 0 without gaps and compares the kept ones as
 * a string; the other test starts at cycle 3 and then tries records that do not follow on.
 */
#include "cycle_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vmmsim {
namespace {

std::vector<unsigned char> memoryOf(std::uint64_t cycle) {
  // Ten bytes a cycle make the limits below easy to work out: 60 holds six memories. Each byte is
  // the cycle's number, so a memory tells which cycle it came from.
  return std::vector<unsigned char>(10, static_cast<unsigned char>(cycle));
}

std::string keptOf(const CycleHistory& history, std::uint64_t cycles) {
  std::string kept;
  for (std::uint64_t c = 0; c < cycles; ++c)
    if (history.memory(c) != nullptr) kept += std::to_string(c) + " ";
  return kept;
}

TEST(CycleHistoryTest, KeepsEveryCycleUpToTheLimitThenEveryKth) {
  struct Case {
    std::size_t limit;
    std::uint64_t cycles;
    const char* kept;
  };
  // With a limit of 30, ten cycles at every 4th would keep 0, 4, 8 and the newest, 9, which is 40
  // bytes; hence the expected spacing of 8.
  const Case cases[] = {
      {1000, 6, "0 1 2 3 4 5 "},  // all fit
      {60, 6, "0 1 2 3 4 5 "},    // exactly
      {50, 6, "0 2 4 5 "},        // every 2nd, and the newest
      {50, 7, "0 2 4 6 "},
      {30, 9, "0 4 8 "},
      {30, 10, "0 8 9 "},
      {0, 5, "0 4 "},  // nothing fits: the first and the newest still are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " bytes, " + std::to_string(c.cycles) + " cycles");
    CycleHistory history(c.limit);
    for (std::uint64_t cycle = 0; cycle < c.cycles; ++cycle)
      ASSERT_TRUE(history.record(cycle, memoryOf(cycle), {static_cast<unsigned char>(cycle)}));
    EXPECT_EQ(keptOf(history, c.cycles), c.kept);
    // Each cycle's inputs stay, with or without its memory.
    for (std::uint64_t cycle = 0; cycle < c.cycles; ++cycle) {
      ASSERT_NE(history.variables(cycle), nullptr);
      EXPECT_EQ(*history.variables(cycle), cycle);
      const std::optional<std::uint64_t> from = history.nearest(cycle);
      ASSERT_TRUE(from.has_value());
      EXPECT_LE(*from, cycle);
      EXPECT_EQ((*history.memory(*from))[0], *from);
    }
    EXPECT_EQ(history.variables(c.cycles), nullptr);
  }
}

TEST(CycleHistoryTest, RecordsOnlyTheNextCycle) {
  CycleHistory history(1000);
  EXPECT_FALSE(history.nearest(0).has_value());
  ASSERT_TRUE(history.record(3, memoryOf(3), {1, 2}));
  EXPECT_EQ(history.first(), 3u);
  EXPECT_FALSE(history.nearest(2).has_value());
  EXPECT_EQ(history.nearest(9), std::optional<std::uint64_t>(3));
  // Again, a gap, and inputs of another size.
  EXPECT_FALSE(history.record(3, memoryOf(3), {1, 2}));
  EXPECT_FALSE(history.record(5, memoryOf(5), {1, 2}));
  EXPECT_FALSE(history.record(4, memoryOf(4), {1}));
  // Cycle 4 is still accepted, so the refused records above left the history as it was.
  EXPECT_TRUE(history.record(4, memoryOf(4), {3, 4}));
  EXPECT_EQ(history.variables(4)[1], 4);
}

}  // namespace
}  // namespace vmmsim
