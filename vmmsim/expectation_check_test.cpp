#include "expectation_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// The check against snapshots made by hand: each row is compared after its own cycle only, and
// every mismatch is handed on with the cell as written.
TEST(ExpectationCheckTest, ComparesEachRowAfterItsCycle) {
  Variables variables(2);
  variables[0] = {"torque", Direction::output, 2, true, 0, 0x2100, 1};
  variables[1] = {"count", Direction::output, 1, false, 2, 0x2100, 2};
  ScenarioReader reader("e.csv", ScenarioKind::expectations, variables);
  std::string error;
  ASSERT_TRUE(reader.openBytes("cycle,torque,count\n1,-5..5,\n3,0xFFFF,7\n", &error)) << error;
  std::vector<Mismatch> found;
  ExpectationCheck check(reader, [&](const Mismatch& m) { found.push_back(m); });
  ASSERT_TRUE(check.start(&error)) << error;

  unsigned char memory[3] = {};
  std::vector<const unsigned char*> places = {memory, memory + 2};
  CycleSnapshot snapshot(variables, places);
  const unsigned char byCycle[4][3] = {{9, 0, 9}, {0xFB, 0xFF, 9}, {9, 0, 9}, {0xFE, 0xFF, 8}};
  for (std::uint64_t cycle = 0; cycle < 4; ++cycle) {
    std::copy(byCycle[cycle], byCycle[cycle] + 3, memory);
    snapshot.cycle = cycle;
    EXPECT_EQ(check.afterCycle(snapshot), LoopAction::proceed);
  }
  EXPECT_EQ(check.held(), 1u);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(check.failed(), 2u);
  EXPECT_EQ(found[0].cycle, 3u);
  EXPECT_EQ(found[0].variable, "torque");
  EXPECT_EQ(found[0].value, "-2 (0xfffe)");  // as the cell is written, in hex too
  EXPECT_EQ(found[0].expected, "0xFFFF");
  EXPECT_EQ(found[0].line, 3u);
  EXPECT_EQ(found[0].column, 3u);
  EXPECT_EQ(found[1].value, "8");
  EXPECT_EQ(found[1].column, 10u);
}

// What a debugger is shown: the row still to check, then every cell checked, held or not, with
// the same value text as a mismatch.
TEST(ExpectationCheckTest, ShowsEveryCheckedCell) {
  Variables variables(2);
  variables[0] = {"torque", Direction::output, 2, true, 0, 0x2100, 1};
  variables[1] = {"count", Direction::output, 1, false, 2, 0x2100, 2};
  ScenarioReader reader("e.csv", ScenarioKind::expectations, variables);
  std::string error;
  ASSERT_TRUE(reader.openBytes("cycle,torque,count\n1,0xFFFE,7\n", &error)) << error;
  std::vector<Mismatch> found;
  ExpectationCheck check(reader, [&](const Mismatch& m) { found.push_back(m); });
  std::vector<CheckedCell> shown;
  check.showChecks([&](const CheckedCell& cell) { shown.push_back(cell); });
  ASSERT_TRUE(check.start(&error)) << error;
  ASSERT_NE(check.pending(), nullptr);
  EXPECT_EQ(check.pending()->cycle, 1u);
  EXPECT_EQ(check.pending()->line, 2u);

  unsigned char memory[3] = {0xFE, 0xFF, 8};
  std::vector<const unsigned char*> places = {memory, memory + 2};
  CycleSnapshot snapshot(variables, places);
  for (std::uint64_t cycle = 0; cycle < 2; ++cycle) {
    snapshot.cycle = cycle;
    EXPECT_EQ(check.afterCycle(snapshot), LoopAction::proceed);
  }
  EXPECT_EQ(check.pending(), nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].cycle, 1u);
  EXPECT_EQ(shown[0].line, 2u);
  EXPECT_EQ(shown[0].variable, "torque");
  EXPECT_EQ(shown[0].expected, "0xFFFE");
  EXPECT_EQ(shown[0].value, "-2 (0xfffe)");
  EXPECT_TRUE(shown[0].held);
  EXPECT_EQ(shown[1].value, "8");
  EXPECT_FALSE(shown[1].held);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].value, shown[1].value);
}

}  // namespace
}  // namespace vmmsim
