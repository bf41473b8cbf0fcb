/*
 * Runs small sources from memory through SourceScan and checks what comes out: the messages, the
 * build copy and the statements kept. The helper below plays the driver's part and gathers all of
 * it in one result. It reads a line, words its faults, then copies the line, and that order
 * matters because the faults and the copy both belong to the line read last.
 */
#include "scan.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bindscan/messages.h"

namespace bindscan {
namespace {

// Owns the accumulators that the scan fills through a reference, so they are still there for the
// checks when the scan is gone.
struct Scanned {
  bool anyFault = false;
  std::string buildCopy;
  std::vector<std::string> messages;  // the statement faults and limit faults, as printed
  Accumulators accumulators;
};

// The generator's loop: each line's faults as printed, then the line to the build copy.
Scanned scan(const std::string& source) {
  Scanned scanned;
  std::istringstream in(source);
  std::ostringstream buildCopy;
  SourceScan sourceScan(in, scanned.accumulators);
  LineFaults faults;
  while (sourceScan.next(&faults) == statement::LineRead::line) {
    // Also set by a failed read, for which no text is collected here.
    if (faults.any()) scanned.anyFault = true;
    for (const statement::StatementFault& fault : faults.statementFaults) {
      // The fault's line is a view that ends with the next read, so the text is made now.
      scanned.messages.push_back(message::statementFault(fault, faults.line, faults.lineNumber));
    }
    if (faults.pastLimit != statement::Direction::undefined) {
      scanned.messages.push_back(message::limitExceeded(faults.pastLimit, faults.countPastLimit));
    }
    sourceScan.copyLine(buildCopy);
  }
  scanned.buildCopy = buildCopy.str();
  return scanned;
}

TEST(SourceScan, NumbersEveryLineAndKeepsRejectedLinesOut) {
  const Scanned s = scan("  int a;\n\n\tmap U16 x as input 0x6040:0 \nmapping = 1;\n");
  EXPECT_TRUE(s.anyFault);
  EXPECT_EQ(s.messages, std::vector<std::string>{"Error: wrong syntax in line 4."});
  EXPECT_EQ(s.buildCopy, "int a;\n\n//map U16 x as input 0x6040:0\n\n");
  ASSERT_EQ(s.accumulators[0].statements.size(), 1u);
  // Counted in the untrimmed line: the tab is at 0, "map" at 1 to 3 and "U16" at 5 to 7.
  EXPECT_EQ(s.accumulators[0].statements[0].typeSpan, (statement::TextSpan{5, 3}));
}

TEST(SourceScan, FaultyStatementsStillReachTheBuildCopyAndTheirDirection) {
  // The first line has three faults at once, reported in the order type, index, subindex. The
  // second lacks a line end, yet its copy gets one.
  const Scanned s = scan("map X speed as output 0x604:300\nmap U16 speed as sideways 0x6040:0");
  EXPECT_EQ(s.messages, (std::vector<std::string>{
                            "Error: undefined type X in line 1.",
                            "Error: index 604 in line 1 is not 4 digits long.",
                            "Error: subindex 300 in line 1 is not between 0 and 254.",
                            "Error: undefined direction sideways in line 2.",
                        }));
  EXPECT_EQ(s.buildCopy,
            "//map X speed as output 0x604:300\n//map U16 speed as sideways 0x6040:0\n");
  EXPECT_TRUE(s.accumulators[0].statements.empty());
  // The first line is kept in spite of its faults; the second is a statement too, but has no
  // direction to be kept in.
  EXPECT_EQ(s.accumulators[1].statements.size(), 1u);
  EXPECT_TRUE(s.accumulators[2].statements.empty());
}

TEST(SourceScan, LimitFaultFromTheSeventeenthStatementOn) {
  std::string source;
  for (int n = 0; n < 18; ++n) source += "map U08 v as inout 0x2000:1\n";
  const Scanned s = scan(source);
  EXPECT_EQ(s.messages, (std::vector<std::string>{
                            message::limitExceeded(statement::Direction::inOut, 17),
                            message::limitExceeded(statement::Direction::inOut, 18),
                        }));
  // Statements 17 and 18 are reported and counted but not stored.
  EXPECT_EQ(s.accumulators[2].statements.size(), 16u);
}

TEST(SourceScan, CleanSourceHasNoFault) {
  const Scanned s = scan("map U16 speed as input 0x6040:00\n");
  EXPECT_FALSE(s.anyFault);
  EXPECT_TRUE(s.messages.empty());
}

}  // namespace
}  // namespace bindscan
