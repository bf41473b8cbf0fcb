#include "coverage_report.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// Two files; line 10 of a.cpp spans two ranges around line 11, as optimised code does.
UserCode code() {
  UserCode code;
  code.files = {"b.cpp", "a.cpp", "unused.h"};
  code.ranges = {{0x00, 0x04, 1, 10}, {0x04, 0x06, 1, 11}, {0x06, 0x0a, 1, 10}, {0x0a, 0x0e, 0, 3}};
  code.functions = {{"main", 1, 9, 0x00}, {"_Z1fv", 0, 2, 0x0a}};
  return code;
}

TEST(CoverageReportTest, LinesTakeTheirMostRunInstruction) {
  CoverageCounts counts;
  counts.instructions = {{0x00, 5}, {0x02, 5}, {0x04, 2}, {0x06, 7},
                         {0x08, 7}, {0x0a, 0}, {0x0c, 0}};
  counts.branches = {{0x02, 3, 2}, {0x08, 7, 0}, {0x0c, 0, 0}};
  const CoverageReport report = coverageReport(code(), counts);
  ASSERT_EQ(report.files.size(), 2u);  // by name; a file without code is left out

  const FileCoverage& a = report.files[0];
  EXPECT_EQ(a.name, "a.cpp");
  EXPECT_EQ(a.lines, (std::map<int, std::uint64_t>{{10, 7}, {11, 2}}));
  ASSERT_EQ(a.functions.size(), 1u);
  EXPECT_EQ(a.functions[0].name, "main");
  EXPECT_EQ(a.functions[0].line, 9);
  EXPECT_EQ(a.functions[0].count, 5u);
  ASSERT_EQ(a.branches.size(), 2u);
  EXPECT_EQ(a.branches[0].line, 10);
  EXPECT_EQ(a.branches[0].block, 0u);
  EXPECT_EQ(a.branches[0].taken, 3u);
  EXPECT_EQ(a.branches[0].notTaken, 2u);
  EXPECT_EQ(a.branches[1].block, 1u);
  EXPECT_EQ(a.branches[1].notTaken, 0u);

  const FileCoverage& b = report.files[1];
  EXPECT_EQ(b.name, "b.cpp");
  EXPECT_EQ(b.lines, (std::map<int, std::uint64_t>{{3, 0}}));
  EXPECT_EQ(b.functions[0].count, 0u);
  // A branch that never ran has no ways at all.
  ASSERT_EQ(b.branches.size(), 1u);
  EXPECT_FALSE(b.branches[0].taken);
  EXPECT_FALSE(b.branches[0].notTaken);
}

}  // namespace
}  // namespace vmmsim
