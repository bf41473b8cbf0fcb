/*
 * Compares the text of summaryText with literal lines, first with measured cycles and then with
 * none, so a change in wording or spacing fails here.
 */
#include "summary.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

TEST(SummaryTest, MinimumMeanAndTheFirstCycleOfTheMaximum) {
  Summary summary;
  summary.stackSize = 8192;
  summary.stackUse = 24;
  // The counts add up to 108, and 108 / 5 gives 21.6. 40 occurs at cycles 1 and 3, and the earlier
  // one must be reported.
  const std::uint64_t counts[] = {12, 40, 7, 40, 9};
  for (std::uint64_t cycle = 0; cycle < 5; ++cycle) summary.instructions.add(cycle, counts[cycle]);
  EXPECT_EQ(summaryText(summary),
            "cycles run: 5\n"
            "instructions per cycle: min 7, mean 21.6, max 40 (cycle 1)\n"
            "stack use: 24 of 8192 bytes\n");
}

TEST(SummaryTest, ChecksOnlyWithExpectationsAndFailuresOnlyWhenAny) {
  Summary summary;
  summary.stackSize = 64;
  summary.checksHeld = 3;
  EXPECT_EQ(summaryText(summary),
            "cycles run: 0\n"
            "instructions per cycle: none, no cycle completed\n"
            "stack use: 0 of 64 bytes\n"
            "checks: 3 held\n");
  summary.checksFailed = 2;
  EXPECT_NE(summaryText(summary).find("checks: 3 held, 2 failed\n"), std::string::npos);
}

}  // namespace
}  // namespace vmmsim
