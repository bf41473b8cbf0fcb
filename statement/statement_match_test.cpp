/*
 * Checks matchStatement and isCandidateLine from the caller's side, without regard to which
 * matcher does the split. groupsOf turns a result into a list of texts that is compared with a
 * hand-written one. Further tests take lines past the limits for the engine and step across them,
 * where the split must not change.
 */
#include "statement/statement_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statement {
namespace {

// The groups as a list, or an empty list when the line does not match.
std::vector<std::string> groupsOf(const std::string& line) {
  StatementSpans spans;
  // A match gives seven entries even when some are empty, so an empty list can only mean no match.
  if (!matchStatement(line, &spans)) return {};
  std::vector<std::string> groups;
  for (const Span span : {spans.keyword, spans.type, spans.name, spans.as, spans.direction,
                          spans.index, spans.subindex}) {
    groups.push_back(line.substr(span.begin, span.end - span.begin));
  }
  return groups;
}

using Groups = std::vector<std::string>;

}  // namespace

TEST(MatchStatement, WorkedSplitsAndWrongSyntax) {
  // The type is greedy but must leave one blank per gap: with two blanks before "speed" it becomes
  // "U16 ", and with two behind "speed" it becomes "U16 speed" with an empty name. "map U16 as
  // input 0x6040:00" fails because no white space is left to part type and name.
  const std::vector<std::pair<std::string, Groups>> table = {
      {"map U16 speed as input 0x6040:00", {"map", "U16", "speed", "as", "input", "6040", "00"}},
      {"Map S32 position as Output 0x607A:0",
       {"Map", "S32", "position", "as", "Output", "607A", "0"}},
      {"map U08 flags as inout 0x2400:", {"map", "U08", "flags", "as", "inout", "2400", ""}},
      {"map unsigned int count as input 0x6040:00",
       {"map", "unsigned int", "count", "as", "input", "6040", "00"}},
      {"map U16  speed as input 0x6040:00", {"map", "U16 ", "speed", "as", "input", "6040", "00"}},
      {"map U16 speed  as input 0x6040:00", {"map", "U16 speed", "", "as", "input", "6040", "00"}},
      {"map U16 speed as  input 0x6040:00", {"map", "U16", "speed", "as", "input", "6040", "00"}},
      {"map U16 speed as input  0x6040:00", {"map", "U16", "speed", "as", "input ", "6040", "00"}},
      {"map U16 speed as input 0x6040:00 0x6041:00",
       {"map", "U16", "speed", "as", "input 0x6040:00", "6041", "00"}},
      {"map\tU16\tspeed\tas\tinput\t0x6040:01",
       {"map", "U16", "speed", "as", "input", "6040", "01"}},
      {"map U16 speed as input 0x:5", {"map", "U16", "speed", "as", "input", "", "5"}},
      {"map U16 speed AS input 0x6040:00", {}},
      {"map U16 speed as input 0X6040:00", {}},
      {"map U16 speed as input 0x6040:1a", {}},
      {"map U16 speed as input 0x6040:-1", {}},
      {"map U16 as input 0x6040:00", {}},
      {"map U16 speed as input 0x6040", {}},
      {"mapping = 1;", {}},
      {"map", {}},
  };
  for (const auto& [line, groups] : table) EXPECT_EQ(groupsOf(line), groups) << line;
}

TEST(MatchStatement, LinesBeyondTheEnginesReach) {
  const std::string gap(64, ' ');
  // This line has 284 bytes, 257 of them blanks, so it is past both limits and the linear routine
  // splits it.
  EXPECT_EQ(groupsOf("map U16" + gap + "speed" + gap + "as" + gap + "input" + gap + "0x6040:00"),
            Groups({"map", "U16" + gap + "speed" + std::string(62, ' '), "", "as",
                    "input" + std::string(63, ' '), "6040", "00"}));
  // Refused by the frame search, as the last byte is neither a digit nor ":".
  EXPECT_EQ(groupsOf("map" + std::string(100, ' ') + "x"), Groups());
  std::string table = "mapTable = {";
  while (table.size() < 100000) table += " 1, 2, 3,";
  EXPECT_EQ(groupsOf(table + " };"), Groups());
}

TEST(MatchStatement, SameSplitOnBothSidesOfTheEngineBound) {
  // More words push a line past the engine's bound in white space, a longer name past its bound
  // in length; the split goes on the same way.
  for (std::size_t words = 8; words <= 20; ++words) {
    // Each line holds words + 4 blanks. With a name of one byte, 12 words make 16 blanks and stay
    // with the engine, while 13 make 17 and go to the linear routine. The longer names occur at
    // least 8 times, so those lines are past 256 bytes from the start.
    for (std::size_t nameLength : {1u, 200u, 260u}) {
      const std::string name(nameLength, 'n');
      std::string type = "U16";
      for (std::size_t n = 1; n < words; ++n) type += " " + name;
      EXPECT_EQ(groupsOf("map " + type + " " + name + " as input 0x6040:00"),
                Groups({"map", type, name, "as", "input", "6040", "00"}))
          << words << " " << nameLength;
    }
  }
}

// The check is coarse: "mapping = 1;" and a bare "Map" pass here, though matchStatement refuses
// both.
TEST(IsCandidateLine, KeywordAfterOptionalWhiteSpace) {
  for (const auto& [line, candidate] : std::vector<std::pair<std::string, bool>>{
           {"map U16 speed as input 0x6040:00", true},
           {"mapping = 1;", true},
           {"Map", true},
           {"\tmap", true},
           {"MAP U16 a as input 0x6040:00", false},
           {"mAp", false},
           {"int a;", false},
           {"", false},
       }) {
    EXPECT_EQ(isCandidateLine(line), candidate) << line;
  }
}

}  // namespace statement
