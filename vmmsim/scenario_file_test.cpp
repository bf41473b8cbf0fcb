/*
 * Checks the CSV scenario reader against one small table of variables, covering both the messages
 * it rejects a file with and the values it reads. Most tests hand text to parseScenario through
 * parse(), which fills a Scenario of column indexes and rows; errorOf() turns the same call into a
 * string to compare, and cellsOf() flattens the rows. The last test goes through a real file
 * instead, first with checkScenarioFile and then with a ScenarioReader stepped row by row.
 * Variables are compared by their index in sample(), so reordering that table breaks the expected
 * columns.
 */
#include "scenario_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace vmmsim {
namespace {

// The expected messages depend on these entries. "speed" is there as an input and as an output, so
// the bare name is ambiguous and needs In. or Out. in front. The number after the direction is the
// width in bytes and the flag after it the sign: 2 and true read as S16, 8 and false as U64. The
// last two numbers form the other spelling of a column, so 0x2001:2 is mode.
Variables sample() {
  Variables variables(6);
  variables[0] = {"speed", Direction::input, 2, true, 0x100, 0x2001, 1};
  variables[1] = {"mode", Direction::input, 1, false, 0x102, 0x2001, 2};
  variables[2] = {"big", Direction::input, 8, false, 0x108, 0x2001, 3};
  variables[3] = {"speed", Direction::output, 2, true, 0x110, 0x2100, 1};
  variables[4] = {"torque", Direction::output, 4, true, 0x114, 0x2100, 2};
  variables[5] = {"sum", Direction::inOut, 4, true, 0x118, 0x2200, 10};
  return variables;
}

// The temporary table lives until parseScenario returns, which is long enough: a Scenario holds
// indexes, numbers and text, and no reference to the variables.
bool parse(ScenarioKind kind, const std::string& text, Scenario* scenario, std::string* error) {
  return parseScenario(text, "s.csv", kind, sample(), scenario, error);
}

// The cells of every row, in order.
std::vector<ScenarioCell> cellsOf(const Scenario& scenario) {
  std::vector<ScenarioCell> cells;
  // Row boundaries are lost here: a row without cells adds nothing, so an index into the result
  // counts cells across rows.
  for (const ScenarioRow& row : scenario.rows)
    cells.insert(cells.end(), row.cells.begin(), row.cells.end());
  return cells;
}

// Gives "ok" for text that parses, so that one table can hold accepted and rejected input alike.
std::string errorOf(ScenarioKind kind, const std::string& text) {
  Scenario scenario;
  std::string error;
  if (parse(kind, text, &scenario, &error)) return "ok";
  return error;
}

constexpr auto stimulus = ScenarioKind::stimulus;
constexpr auto expectations = ScenarioKind::expectations;

TEST(ScenarioFile, ErrorsNameTheFileLineAndColumn) {
  struct Case {
    ScenarioKind kind;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {stimulus, "", "s.csv:1:1: error: the first column must be 'cycle', not ''"},
      {stimulus, "mode,cycle\n", "s.csv:1:1: error: the first column must be 'cycle', not 'mode'"},
      {stimulus, "cycle;mode;sum\n0;1;2\n",
       "s.csv:1:1: error: the file is separated by ';': save it with ',' between the cells"},
      {stimulus, "cycle,mode,nope\n",
       "s.csv:1:12: error: unknown name 'nope'; the known ones: In.speed, mode, big, sum"},
      {expectations, "cycle,nope\n",
       "s.csv:1:7: error: unknown name 'nope'; the known ones: In.speed, mode, big, Out.speed, "
       "torque, sum"},
      {stimulus, "cycle, speed\n",
       "s.csv:1:8: error: 'speed' names more than one variable; write one of: In.speed, "
       "Out.speed"},
      {stimulus, "cycle,torque\n",
       "s.csv:1:7: error: 'torque' is an output; a stimulus sets only inputs and in-/outputs"},
      {stimulus, "cycle,mode,0x2001:2\n",
       "s.csv:1:12: error: '0x2001:2' is a repeated column: the variable is already at column 7"},
      {stimulus, "cycle,mode\n0,1\n1,1,2\n", "s.csv:3:5: error: the row has 3 cells, the header 2"},
      {stimulus, "cycle,mode\n0,1\n1\n", "s.csv:3:1: error: the row has 1 cell, the header 2"},
      {stimulus, "cycle,mode\n5,1\n5,2\n",
       "s.csv:3:1: error: cycle 5 follows cycle 5: the cycles must rise"},
      {stimulus, "cycle,mode\n5,1\n\n 3,2\n",
       "s.csv:4:2: error: cycle 3 follows cycle 5: the cycles must rise"},
      {stimulus, "cycle,mode\n,1\n", "s.csv:2:1: error: the row has no cycle"},
      {stimulus, "cycle,mode\n-1,1\n", "s.csv:2:1: error: '-1' is not a cycle number"},
      {stimulus, "cycle,mode\n0,256\n", "s.csv:2:3: error: '256' does not fit mode, a U8 (0..255)"},
      {stimulus, "cycle,mode\n0,-1\n", "s.csv:2:3: error: '-1' does not fit mode, a U8 (0..255)"},
      {stimulus, "cycle,mode\n0,0x100\n",
       "s.csv:2:3: error: '0x100' does not fit mode, a U8 (0..255)"},
      {stimulus, "cycle,In.speed\n0,-32769\n",
       "s.csv:2:3: error: '-32769' does not fit In.speed, a S16 (-32768..32767)"},
      {stimulus, "cycle,big\n0,18446744073709551616\n",
       "s.csv:2:3: error: '18446744073709551616' does not fit big, a U64 "
       "(0..18446744073709551615)"},
      {stimulus, "cycle,mode\n0,1.5\n", "s.csv:2:3: error: '1.5' is not a number"},
      {stimulus, "cycle,mode\n0,0x\n", "s.csv:2:3: error: '0x' is not a number"},
      {stimulus, "cycle,mode\n0,-0x1\n", "s.csv:2:3: error: '-0x1' is not a number"},
      {stimulus, "cycle,mode\n0,1..2\n",
       "s.csv:2:3: error: '1..2' is a range; a stimulus sets values"},
      {expectations, "cycle,mode\n0,1..\n", "s.csv:2:3: error: '' is not a number"},
      {expectations, "cycle,mode\n0,5..2\n",
       "s.csv:2:3: error: the range '5..2' is empty: its low end is above its high end"},
      {stimulus, "cycle,mode\n0,\"1\n",
       "s.csv:2:3: error: a quoted cell is not closed, or text follows its closing quote"},
      {stimulus, "cycle,mode\n0,\"1\"x\n",
       "s.csv:2:6: error: a quoted cell is not closed, or text follows its closing quote"},
      {stimulus, std::string("cycle,mode\n0,1\0\n", 16),
       "s.csv:2:4: error: a NUL byte: this is not a CSV text file"},
      {stimulus, "cycle,mode\n" + std::string(kMaxScenarioLineBytes + 1, ' '),
       "s.csv:2:1: error: the line is longer than 65536 bytes; is this a CSV file?"},
      {stimulus, "cycle,mode\n0,\"1\n2\"\n", "s.csv:2:3: error: '1\\x0A2' is not a number"},
      {stimulus, "cycle,mode\r0,1\r\n2,x\n", "s.csv:3:3: error: 'x' is not a number"},
      {stimulus, "cycle,mode\n0,1\n", "ok"},
  };
  // EXPECT_EQ goes on after a failure, so each case is reported; the cut to 60 bytes keeps the
  // overlong line out of the log.
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.kind, c.text), c.error) << c.text.substr(0, 60);
}

TEST(ScenarioFile, ReadsValuesAsTheTypeReadsThem) {
  Scenario scenario;
  std::string error;
  // A BOM, CR LF, blanks, quotes, hex as the bit pattern, an empty row and empty cells.
  ASSERT_TRUE(parse(stimulus,
                    "\xEF\xBB\xBF"
                    "cycle, In.speed ,\"mode\",0x2200:10,big\r\n"
                    "0,0xFFFF,\" 7 \",-5,18446744073709551615\r\n"
                    ",,,,\r\n"
                    "10,-32768,,,\r\n"
                    "12,,,,",
                    &scenario, &error))
      << error;
  // In the order of the file, not of the table: 0x2200:10 is sum, index 5, and stands before big,
  // index 2.
  EXPECT_EQ(scenario.columns, (std::vector<std::uint32_t>{0, 1, 5, 2}));
  ASSERT_EQ(scenario.rows.size(), 3u);
  EXPECT_EQ(scenario.rows[0].cycle, 0u);
  EXPECT_EQ(scenario.rows[0].line, 2u);
  EXPECT_EQ(scenario.rows[0].cells.size(), 4u);
  EXPECT_EQ(scenario.rows[1].cycle, 10u);
  EXPECT_EQ(scenario.rows[1].line, 4u);
  EXPECT_EQ(scenario.rows[1].cells.size(), 1u);
  EXPECT_EQ(scenario.rows[2].cycle, 12u);
  EXPECT_EQ(scenario.rows[2].cells.size(), 0u);
  const std::vector<ScenarioCell> cells = cellsOf(scenario);
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0].low, ~std::uint64_t{0});  // 0xFFFF in an S16 is -1
  EXPECT_EQ(cells[0].column, 3u);
  EXPECT_EQ(cells[1].low, 7u);
  // Byte 10 is the opening quote: for a quoted cell the column points there and not at the 7
  // inside.
  EXPECT_EQ(cells[1].column, 10u);
  // Sign-extended to 64 bits, although sum has only 4 bytes.
  EXPECT_EQ(cells[2].low, static_cast<std::uint64_t>(-5));
  EXPECT_EQ(cells[3].low, ~std::uint64_t{0});
  EXPECT_EQ(cells[4].low, static_cast<std::uint64_t>(-32768));
  // Only expectations keep their text.
  for (const ScenarioCell& cell : cells) EXPECT_TRUE(cell.text.empty());
}

TEST(ScenarioFile, ExpectationsKeepTheCellAsWrittenAndTheirRange) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(
      parse(expectations, "cycle,torque,Out.speed\n3, -10..0x10 ,0xFFFF\n", &scenario, &error))
      << error;
  const std::vector<ScenarioCell> cells = cellsOf(scenario);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text, "-10..0x10");
  // The blank after the comma is byte 3, so the trimmed cell starts at 4.
  EXPECT_EQ(cells[0].column, 4u);
  EXPECT_EQ(cells[0].low, static_cast<std::uint64_t>(-10));
  EXPECT_EQ(cells[0].high, 0x10u);
  EXPECT_EQ(cells[1].text, "0xFFFF");
  // A single value fills both ends of the range, here -1 from the bit pattern of an S16, while the
  // text stays 0xFFFF.
  EXPECT_EQ(cells[1].low, ~std::uint64_t{0});
  EXPECT_EQ(cells[1].high, ~std::uint64_t{0});
}

// Rows arrive one piece of the file at a time: a row cut between pieces, and many rows, read the
// same as a short file.
TEST(ScenarioFile, RowsAcrossPiecesOfTheFile) {
  // The text grows to about 178 kB, well past kMaxScenarioLineBytes, which bounds a line and not
  // the file. The remainder by 200 keeps the values within mode's U8.
  std::string text = "cycle,mode\n";
  for (int cycle = 0; cycle < 20000; ++cycle)
    text += std::to_string(cycle) + "," + std::to_string(cycle % 200) + "\n";
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(parse(stimulus, text, &scenario, &error)) << error;
  ASSERT_EQ(scenario.rows.size(), 20000u);
  for (std::size_t i = 0; i < scenario.rows.size(); ++i) {
    ASSERT_EQ(scenario.rows[i].cycle, i);
    ASSERT_EQ(scenario.rows[i].line, i + 2);
    ASSERT_EQ(scenario.rows[i].cells.at(0).low, i % 200);
  }
  text += "19999,1\n";
  EXPECT_EQ(errorOf(stimulus, text),
            "s.csv:20002:1: error: cycle 19999 follows cycle 19999: the cycles must rise");
}

TEST(ScenarioFile, ReadsAFileRowByRowAndNamesAMissingOne) {
  const std::string path = testing::TempDir() + "scenario_file_test.csv";
  // The unnamed stream is closed at the end of this statement, so the bytes are in the file before
  // it is read. Binary mode keeps each line end a single LF.
  std::ofstream(path, std::ios::binary) << "cycle,mode\n0,1\n4,2\n9,3\n";
  const Variables variables = sample();
  ScenarioCheck check;
  std::string error;
  ASSERT_TRUE(checkScenarioFile(path, "given.csv", stimulus, variables, 4, &check, &error))
      << error;
  EXPECT_EQ(check.lastCycle, 9u);
  ASSERT_TRUE(check.firstPast);
  EXPECT_EQ(check.firstPast->cycle, 4u);
  EXPECT_EQ(check.firstPast->line, 3u);
  // Reuses the filled check: without a known end no row can be past it, and the earlier firstPast
  // must not survive.
  ASSERT_TRUE(
      checkScenarioFile(path, "given.csv", stimulus, variables, std::nullopt, &check, &error));
  EXPECT_FALSE(check.firstPast);

  ScenarioReader reader("given.csv", stimulus, variables);
  ASSERT_TRUE(reader.open(path, &error)) << error;
  EXPECT_EQ(reader.columns(), (std::vector<std::uint32_t>{1}));
  std::vector<std::uint64_t> cycles;
  // The row is valid only until the next call, so the loop copies its cycle out. It ends on a null
  // row or on an error.
  const ScenarioRow* row = nullptr;
  while (reader.next(&row, &error) && row != nullptr) cycles.push_back(row->cycle);
  EXPECT_EQ(cycles, (std::vector<std::uint64_t>{0, 4, 9}));

  std::remove(path.c_str());
  EXPECT_FALSE(
      checkScenarioFile(path, "given.csv", stimulus, variables, std::nullopt, &check, &error));
  // A file that cannot be opened has no line or column to name, and the message shows the display
  // name rather than the path.
  EXPECT_EQ(error, "given.csv: error: the file cannot be opened");
}

}  // namespace
}  // namespace vmmsim
