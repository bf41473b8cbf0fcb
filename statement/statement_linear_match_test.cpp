/*
 * Checks the linear matcher against Boost.Regex running the same pattern. engineMatch and
 * linearMatch each turn a line into seven ranges or nothing, and expectAgreement compares the two
 * answers. The lines come from templates filled with every byte value, from wide gaps and from a
 * seeded generator. Very long lines have no engine run to compare with and are checked against
 * groups written out by hand.
 */
#include "statement/statement_linear_match.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "statement/statement_match.h"

namespace statement {
namespace {

// What the regular expression engine makes of a line, as the reference.
struct EngineResult {
  // Set when the engine threw, and spans then says nothing. Empty spans without it mean that the
  // engine finished and found no match.
  bool gaveUp = false;
  std::optional<StatementSpans> spans;
};

// Group 0 is the whole match, so the statement's parts are groups 1 to 7. None of them is optional
// in the pattern, so each has a position once the line matches.
Span spanOf(const boost::smatch& match, std::size_t group) {
  const auto begin = static_cast<std::size_t>(match.position(group));
  return {begin, begin + static_cast<std::size_t>(match.length(static_cast<int>(group)))};
}

// Uses the pattern without the limits on length and white space that matchStatement applies, so
// the engine also answers for lines that matchStatement would give to the linear routine.
EngineResult engineMatch(const std::string& line) {
  static const boost::regex pattern(kStatementPattern);
  EngineResult result;
  boost::smatch match;
  try {
    if (!boost::regex_match(line, match, pattern)) return result;
  } catch (const std::exception&) {
    result.gaveUp = true;
    return result;
  }
  result.spans =
      StatementSpans{spanOf(match, 1), spanOf(match, 2), spanOf(match, 3), spanOf(match, 4),
                     spanOf(match, 5), spanOf(match, 6), spanOf(match, 7)};
  return result;
}

std::optional<StatementSpans> linearMatch(const std::string& line) {
  const std::optional<StatementFrame> frame = findStatementFrame(line);
  if (!frame) return std::nullopt;
  return splitStatement(line, *frame);
}

// Keeps control and non-ASCII bytes readable in failure messages: a tab becomes \x09.
std::string printable(const std::string& line) {
  std::string text;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      static const char kHex[] = "0123456789abcdef";
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
  }
  return text;
}

// An empty range gives an empty string, even at the very end of the line, where substr still
// accepts the position.
std::vector<std::string> textsOf(const std::string& line, const StatementSpans& spans) {
  std::vector<std::string> texts;
  for (const Span& span : {spans.keyword, spans.type, spans.name, spans.as, spans.direction,
                           spans.index, spans.subindex}) {
    texts.push_back(line.substr(span.begin, span.end - span.begin));
  }
  return texts;
}

// The pre-check and the routine against the engine; true when the engine finished the line.
bool expectAgreement(const std::string& line) {
  const EngineResult engine = engineMatch(line);
  // Without an answer from the engine there is nothing to compare. Some callers treat this as a
  // failure, while the random test only counts it.
  if (engine.gaveUp) return false;
  const std::optional<StatementSpans> linear = linearMatch(line);
  // The frame alone must settle match or no match, because matchStatement returns false without
  // one and never asks the engine.
  EXPECT_EQ(findStatementFrame(line).has_value(), engine.spans.has_value()) << printable(line);
  EXPECT_EQ(linear.has_value(), engine.spans.has_value()) << printable(line);
  if (linear && engine.spans) {
    EXPECT_EQ(textsOf(line, *linear), textsOf(line, *engine.spans)) << printable(line);
  }
  return true;
}

// The gap goes in front of a word only once the line has text, so none stands at either end.
std::string withGaps(const std::vector<std::string>& words, const std::string& gap) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : gap) + word;
  return line;
}

// An array of single characters has no closing NUL, so sizeof gives 6 and a loop over it meets
// white space only.
const char kWhiteSpace[] = {' ', '\t', '\n', '\v', '\f', '\r'};

}  // namespace

TEST(StatementMatch, EngineClassesOfEveryByte) {
  // The routine takes `.` for every byte and the white-space class from the engine; for ASCII
  // the class must be exactly the six characters.
  const boost::regex dot(".");
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_TRUE(boost::regex_match(std::string(1, c), dot)) << byte;
    // For bytes from 128 up the routine takes over whatever class the engine gives, so no fixed
    // answer is expected.
    if (byte < 128) {
      const bool six = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
      EXPECT_EQ(isPatternWhiteSpace(c), six) << byte;
    }
  }
}

TEST(StatementMatch, EveryByteInEveryPlaceAgreesWithTheEngine) {
  // "#" marks where the byte goes; line separators among them once confused the anchors.
  const std::vector<std::string> templates = {
      "#map U16 speed as input 0x6040:00",
      "map#U16 speed as input 0x6040:00",
      "map U16#speed as input 0x6040:00",
      "map U16 speed#as input 0x6040:00",
      "map U16 speed as#input 0x6040:00",
      "map U16 speed as input#0x6040:00",
      "map U16 speed as input 0x6040:00#",
      "map U16 speed as input 0x60#40:00",
      "map U16 speed as input 0x6040#:00",
      "map U16 speed as input 0x6040:0#0",
      "map U16 speed as input 0#6040:00",
      "map U16 sp#ed #s input 0x6040:00",
      "map##U16##speed##as##input##0x:",
      "Map # # #as # #0x:#",
      "map U16 speed as input 0x6040:00 #",
      "m#p U16 speed a# input 0x6040:00",
      "map U16 speed as in#put 0x6040:00 as # 0x1:2",
  };
  for (int byte = 0; byte < 256; ++byte) {
    for (std::string line : templates) {
      for (char& c : line) {
        // All marks of a template get the same byte, so with a blank "map##U16" has a gap of two.
        if (c == '#') c = static_cast<char>(byte);
      }
      EXPECT_TRUE(expectAgreement(line)) << printable(line);
      const bool engineSaysCandidate = boost::regex_match(line, boost::regex(kCoarsePattern));
      EXPECT_EQ(beginsWithKeyword(line), engineSaysCandidate) << printable(line);
    }
  }
}

TEST(StatementMatch, WideGapsOfEveryWhiteSpaceAgreeWithTheEngine) {
  const std::vector<std::string> words = {"map", "U16", "speed", "as", "input", "0x6040:00"};
  for (char space : kWhiteSpace) {
    for (std::size_t width : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 48u}) {
      const std::string gap(width, space);
      const std::string line = withGaps(words, gap);
      EXPECT_TRUE(expectAgreement(line)) << width;
      // Any "as" here might be the second keyword. With gaps of one byte the fourth is taken and
      // the fifth is the direction. With wider gaps the fifth is taken, since two bytes of white
      // space are enough to hold an empty direction.
      EXPECT_TRUE(expectAgreement(withGaps({"map", "as", "as", "as", "as", "as", "0x:"}, gap)));
      if (width <= 34) {
        EXPECT_TRUE(expectAgreement(line + gap + "0x1:2")) << width;
      }
    }
  }
}

// Random lines built from the pieces the pattern hinges on; the engine finishes them, and the
// pre-check and the routine must give its answer to the byte.
TEST(StatementMatch, RandomHardLinesAgreeWithTheEngine) {
  // Real parts stand beside near misses such as "aS", "0X" and "mAp". The NUL needs the counted
  // constructor, since a plain literal would end before it and give an empty piece.
  const std::vector<std::string> pieces = {
      "as",        "As",   "aS",   "AS",   "map",
      "Map",       "mAp",  "0x",   "0X",   "x",
      "0",         ":",    "::",   "6040", "aF",
      "g",         "9",    "00",   "U16",  "s",
      "a",         "\x85", "\xa0", "\xff", std::string(1, '\0'),
      "0x6040:00", ":12",  "x:",
  };
  std::mt19937 random(20240601);
  // Gives 0 to bound - 1. The bound must be at least 1, or the subtraction wraps around.
  auto below = [&random](std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
  };
  auto whiteSpaceRun = [&] {
    std::string run;
    // About one run in four is 1 to 6 bytes wide, the others 1 or 2.
    const std::size_t width = 1 + below(below(4) == 0 ? 6 : 2);
    for (std::size_t i = 0; i < width; ++i) run += kWhiteSpace[below(sizeof kWhiteSpace)];
    return run;
  };

  constexpr int kLines = 30000;
  int finished = 0;
  int matched = 0;
  for (int n = 0; n < kLines; ++n) {
    // Words between white-space runs, now and then a stray byte anywhere.
    std::string line;
    if (below(8) == 0) line += whiteSpaceRun();
    if (below(10) != 0) line += below(2) == 0 ? "map" : "Map";
    for (std::size_t words = below(10); words > 0; --words) {
      line += whiteSpaceRun();
      // About a third of the words are keywords, so many lines offer several places for the "as".
      if (below(3) == 0) {
        line += below(2) == 0 ? "as" : "As";
        continue;
      }
      for (std::size_t i = 1 + below(2); i > 0; --i) line += pieces[below(pieces.size())];
    }
    // About a quarter of the lines get no regular tail. The others may still have no hexadecimal
    // or no decimal digits, which the pattern allows.
    if (below(4) != 0) {
      line += whiteSpaceRun() + "0x";
      for (std::size_t i = below(6); i > 0; --i) line += "0a9F"[below(4)];
      line += ":";
      for (std::size_t i = below(4); i > 0; --i) line += "0123456789"[below(10)];
    }
    // The + 1 lets the stray byte also land behind the last one.
    if (below(4) == 0) line.insert(below(line.size() + 1), 1, static_cast<char>(below(256)));
    if (expectAgreement(line)) ++finished;
    if (findStatementFrame(line)) ++matched;
    // One failing line is enough to print. The count checks below may then fail too, merely
    // because the loop ended early.
    if (::testing::Test::HasFailure()) break;
  }
  // Guards the generator, not the matcher: the lines must exercise both outcomes.
  EXPECT_GT(finished, kLines * 95 / 100);
  // Of the 30000 lines, more than 3000 and fewer than 27000 must match.
  EXPECT_GT(matched, kLines / 10);
  EXPECT_LT(matched, kLines * 9 / 10);
}

TEST(StatementMatch, LongLinesTheEngineGivesUpOn) {
  struct Row {
    std::string line;
    std::vector<std::string> texts;  // empty: no match
  };
  const std::string gap(64, ' ');
  // Long runs of what the pattern hinges on; the second holds no "as" between white space.
  auto repeated = [](const std::string& piece) {
    std::string text;
    while (text.size() < (1u << 20)) text += piece;
    // The "z" keeps the text from ending in white space or a whole "as", so a blank added behind
    // it is a gap of one byte.
    return text + "z";
  };
  const std::string words = repeated("ab as\t0x6040:00\v:1 Map\r as");
  // With this text as the direction, the search for the keyword has to walk back over more than a
  // megabyte before it meets the "As".
  const std::string noAs = repeated("ab AS\t0x6040:00\v:1 Map\r aS\tasa ");
  // In the second row the type takes 62 of the 64 blanks behind "speed", as the gaps on both sides
  // of the empty name need one each. The direction takes 63 and leaves one before "0x". The last
  // row fails because the single blank behind "as" cannot serve as both gaps around a direction.
  const std::vector<Row> rows = {
      {"map" + std::string(100, ' ') + "x", {}},
      {"map U16" + gap + "speed" + gap + "as" + gap + "input" + gap + "0x6040:00",
       {"map", "U16" + gap + "speed" + std::string(62, ' '), "", "as",
        "input" + std::string(63, ' '), "6040", "00"}},
      {"map " + words + " speed as input 0x6040:00",
       {"map", words, "speed", "as", "input", "6040", "00"}},
      {"Map U16 speed As " + noAs + " 0x:", {"Map", "U16", "speed", "As", noAs, "", ""}},
      {"Map U16 " + noAs + " speed As\finout 0x1:",
       {"Map", "U16 " + noAs, "speed", "As", "inout", "1", ""}},
      {"map " + words + " speed as input 0x6040:0x", {}},
      {"map " + words, {}},
      {"map" + std::string(16u << 20, '\t') + "as 0x1:2", {}},
  };
  for (const Row& row : rows) {
    const std::optional<StatementSpans> spans = linearMatch(row.line);
    ASSERT_EQ(spans.has_value(), !row.texts.empty()) << row.line.size();
    // Compared as a whole, so that a failure does not print megabytes.
    if (spans) {
      EXPECT_TRUE(textsOf(row.line, *spans) == row.texts) << row.line.substr(0, 80);
    }
  }
}

// Nothing is required behind the keyword, so "mapping" counts. The two long rows differ only in
// their last byte.
TEST(BeginsWithKeyword, LeadingWhiteSpaceThenKeyword) {
  for (const auto& [line, candidate] : std::vector<std::pair<std::string, bool>>{
           {"map", true},
           {"Map", true},
           {" \t\v\f\r\nmapping = 1;", true},
           {"MAP", false},
           {"ma", false},
           {"", false},
           {"x map", false},
           {std::string(16u << 20, ' ') + "map", true},
           {std::string(16u << 20, ' ') + "mat", false},
       }) {
    EXPECT_EQ(beginsWithKeyword(line), candidate) << printable(line.substr(0, 40));
  }
}

}  // namespace statement
