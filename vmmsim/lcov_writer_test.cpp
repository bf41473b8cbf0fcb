/*
 * Compares the writer's whole output with literal text, so record order, totals and line ends are
 * all pinned.
 */
#include "lcov_writer.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

TEST(LcovWriterTest, RecordsAndTotalsPerFile) {
  CoverageReport report;
  FileCoverage a;
  a.name = "/src/a.cpp";
  a.lines = {{3, 2}, {4, 0}, {7, 1}};
  a.functions = {{"main", 2, 1}, {"_Z6unusedv", 6, 0}};
  // Line, block, taken, not taken. Two branches make four outcomes, of which only the first, taken
  // twice, is hit: BRF 4, BRH 1.
  a.branches = {{3, 0, 2, 0}, {3, 1, std::nullopt, std::nullopt}};
  FileCoverage b;
  b.name = "/src/odd\nname.h";
  // With no functions or branches, their totals must still appear, as zeros.
  b.lines = {{1, 0}};
  report.files = {a, b};
  EXPECT_EQ(lcovTracefile(report),
            "TN:\nSF:/src/a.cpp\n"
            "FN:2,main\nFN:6,_Z6unusedv\nFNDA:1,main\nFNDA:0,_Z6unusedv\nFNF:2\nFNH:1\n"
            "BRDA:3,0,0,2\nBRDA:3,0,1,0\nBRDA:3,1,0,-\nBRDA:3,1,1,-\nBRF:4\nBRH:1\n"
            "DA:3,2\nDA:4,0\nDA:7,1\nLF:3\nLH:2\nend_of_record\n"
            // A name cannot break a record.
            "TN:\nSF:/src/odd\\x0Aname.h\nFNF:0\nFNH:0\nBRF:0\nBRH:0\nDA:1,0\nLF:1\nLH:0\n"
            "end_of_record\n");
}

TEST(LcovWriterTest, NothingForNoFiles) { EXPECT_EQ(lcovTracefile(CoverageReport()), ""); }

}  // namespace
}  // namespace vmmsim
