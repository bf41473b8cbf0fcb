/*
 * Tests the reducer on runs that fit without merging, on runs that merge, and on runs with gaps
 * between the cycles. The expected values are either written out or recomputed from the input
 * cycles.
 */
#include "plot_reducer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vmmsim {
namespace {

TEST(PlotReducer, KeepsEveryCycleWhileTheRunIsShort) {
  PlotReducer reducer(2, 4);
  // Width 4 allows 8 columns, so 8 cycles fill them exactly and a ninth would cause the first
  // merge.
  for (std::uint64_t cycle = 0; cycle < 8; ++cycle) {
    const double values[2] = {static_cast<double>(cycle), -static_cast<double>(cycle)};
    reducer.add(cycle, values);
  }
  EXPECT_EQ(reducer.cyclesPerColumn(), 1u);
  EXPECT_EQ(reducer.columnCount(), 8u);
  EXPECT_EQ(reducer.endCycle(), 8u);
  for (std::size_t column = 0; column < 8; ++column) {
    EXPECT_EQ(reducer.minimum(column, 0), static_cast<double>(column));
    EXPECT_EQ(reducer.maximum(column, 1), -static_cast<double>(column));
  }
}

// Against the minimum and maximum computed directly over each column's cycles, for run lengths
// around the points where the columns merge.
TEST(PlotReducer, MergesColumnsAsTheRunGrowsAndKeepsTheirExtremes) {
  const std::size_t width = 5;
  for (std::uint64_t cycles : {1u, 9u, 10u, 11u, 19u, 20u, 21u, 99u, 1000u, 12345u}) {
    // The multiplication scatters the values over -50 to 50, so a column's extremes seldom lie at
    // its first or last cycle.
    auto value = [](std::uint64_t cycle) { return static_cast<double>((cycle * 7919) % 101) - 50; };
    PlotReducer reducer(1, width);
    for (std::uint64_t cycle = 0; cycle < cycles; ++cycle) {
      const double v = value(cycle);
      reducer.add(cycle, &v);
    }
    const std::uint64_t per = reducer.cyclesPerColumn();
    // Rounded up, since the last column may be partly filled: 11 cycles at width 5 merge once into
    // 6 columns of 2.
    EXPECT_EQ(reducer.columnCount(), (cycles + per - 1) / per) << cycles;
    EXPECT_LE(reducer.columnCount(), 2 * width) << cycles;
    if (cycles >= width) {
      EXPECT_GE(reducer.columnCount(), width) << cycles;
    }
    for (std::size_t column = 0; column < reducer.columnCount(); ++column) {
      double low = 1e9, high = -1e9;
      // The last column is cut off at the end of the run.
      for (std::uint64_t cycle = column * per; cycle < std::min(cycles, (column + 1) * per);
           ++cycle) {
        low = std::min(low, value(cycle));
        high = std::max(high, value(cycle));
      }
      EXPECT_TRUE(reducer.hasValues(column));
      EXPECT_EQ(reducer.minimum(column, 0), low) << cycles << " " << column;
      EXPECT_EQ(reducer.maximum(column, 0), high) << cycles << " " << column;
    }
  }
}

TEST(PlotReducer, CyclesWithGapsLeaveEmptyColumns) {
  PlotReducer reducer(1, 4);
  for (std::uint64_t cycle : {0u, 30u, 31u, 100u}) {
    const double v = static_cast<double>(cycle);
    reducer.add(cycle, &v);
  }
  // Cycle 30 needs 4 cycles per column to fit below 8 columns, and cycle 100 needs 16. Cycles 30
  // and 31 then share column 1, which covers 16 to 31, and 100 falls in column 6.
  EXPECT_EQ(reducer.cyclesPerColumn(), 16u);
  EXPECT_EQ(reducer.columnCount(), 7u);
  EXPECT_TRUE(reducer.hasValues(0));
  EXPECT_TRUE(reducer.hasValues(1));
  EXPECT_EQ(reducer.minimum(1, 0), 30);
  EXPECT_EQ(reducer.maximum(1, 0), 31);
  // Columns 2 to 5 lie between the last two cycles and were never filled.
  EXPECT_FALSE(reducer.hasValues(2));
  EXPECT_TRUE(reducer.hasValues(6));
  EXPECT_EQ(reducer.endCycle(), 101u);
}

}  // namespace
}  // namespace vmmsim
