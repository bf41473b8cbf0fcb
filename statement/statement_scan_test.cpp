/*
 * Feeds StatementScan source text from memory and checks what each line yields. The helper scan()
 * copies every line into a Seen, since the views in ScannedLine end with the next read, and gtest
 * compares and prints these records through the two operators. The limit test runs its own loop
 * because Seen does not hold isPastLimit.
 */
#include "statement/statement_scan.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace statement {
namespace {

// What the scan tells of one line, in a form a table can hold.
struct Seen {
  std::int64_t number;
  std::string trimmed;
  std::size_t leading;
  bool candidate;
  bool isStatement;
  std::int64_t directionCount;

  bool operator==(const Seen& other) const {
    return number == other.number && trimmed == other.trimmed && leading == other.leading &&
           candidate == other.candidate && isStatement == other.isStatement &&
           directionCount == other.directionCount;
  }
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.number << " '" << seen.trimmed << "' " << seen.leading << ' ' << seen.candidate
             << seen.isStatement << ' ' << seen.directionCount;
}

std::vector<Seen> scan(const std::string& source) {
  std::istringstream in(source);
  StatementScan scanner(in);
  ScannedLine line;
  std::vector<Seen> seen;
  // The same ScannedLine serves every read, so a plain line after a candidate also runs the
  // clearing of the parsed part.
  while (scanner.next(&line) == LineRead::line) {
    seen.push_back({line.number, std::string(line.trimmed), line.leading, line.candidate,
                    line.isStatement(), line.directionCount});
  }
  EXPECT_FALSE(scanner.hadReadError());
  return seen;
}

TEST(StatementScan, NumbersTrimsParsesAndCountsPerDirection) {
  const std::vector<Seen> expected = {
      {1, "int a;", 2, false, false, 0},
      {2, "map U16 a as input 0x6040:0", 1, true, true, 1},
      {3, "mapping = 1;", 0, true, false, 0},
      {4, "map X b as output 0x604:300", 0, true, true, 1},
      {5, "map U16 c as sideways 0x6040:0", 0, true, true, 0},
      {6, "Map U08 d as Input 0x6041:1", 0, true, true, 2},
      {7, "", 0, false, false, 0},
  };
  EXPECT_EQ(scan("  int a;\n\tmap U16 a as input 0x6040:0 \nmapping = 1;\n"
                 "map X b as output 0x604:300\nmap U16 c as sideways 0x6040:0\n"
                 "Map U08 d as Input 0x6041:1\n"),
            expected);
}

TEST(StatementScan, TheSeventeenthOfADirectionIsPastTheLimit) {
  std::string source;
  for (int n = 0; n < 17; ++n) source += "map U16 v" + std::to_string(n) + " as inout 0x6040:0\n";
  std::istringstream in(source);
  StatementScan scanner(in);
  ScannedLine line;
  std::vector<bool> past;
  while (scanner.next(&line) == LineRead::line) {
    if (line.isStatement()) past.push_back(line.isPastLimit());
  }
  // Guards the two indexes below: past[15] is the sixteenth statement, the last within the limit,
  // and past[16] the seventeenth.
  ASSERT_EQ(past.size(), 17u);
  EXPECT_FALSE(past[15]);
  EXPECT_TRUE(past[16]);
}

}  // namespace
}  // namespace statement
