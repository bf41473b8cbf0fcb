/*
 * Checks the mapping list parser with tables of cases, first single number tokens, then whole
 * texts that are accepted, then texts that are refused. The tests pass strings straight to
 * parseMappingNumber and readMappingList, so the file reading functions play no part here.
 */
#include "mapping_list_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace image_format {
namespace {

// When ok is false, value is only a filler and is not compared.
struct NumberCase {
  const char* token;
  bool ok;
  std::uint32_t value;
};

TEST(ParseMappingNumber, AcceptsAndRejectsTokens) {
  // The cases sit close to the limits: 4294967295 is the largest 32-bit number and is taken, one
  // more is refused. The sign has no part in that limit, so "-4294967295" passes and wraps to 1.
  const NumberCase cases[] = {
      {"$60400010", true, 0x60400010},
      {"$607a0020", true, 0x607A0020},
      {"$FFFFFFFF", true, 0xFFFFFFFF},
      {"$80000120", true, 0x80000120},
      {"$0000000060400010", true, 0x60400010},  // leading zeros are not significant
      {"$100000000", false, 0},                 // nine significant digits
      {"42", true, 42},
      {"4294967295", true, 0xFFFFFFFF},
      {"4294967296", false, 0},
      {"99999999999999999999999", false, 0},
      {"-1", true, 0xFFFFFFFF},
      {"$-1", true, 0xFFFFFFFF},
      {"-4294967295", true, 1},
      {"+7", true, 7},
      {"$0x1F", true, 0x1F},
      {"$0X1f", true, 0x1F},
      {"$ \t\n\r\v\f-0x10", true, 0xFFFFFFF0},
      {" 12", true, 12},
      {"0x10", false, 0},  // no "0x" in base 10
      {"$0x", false, 0},
      {"$0xg", false, 0},
      {"$0", true, 0},
      {"$", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"$ ", false, 0},
      {"-", false, 0},
      {"+-1", false, 0},
      {"- 1", false, 0},
      {"12 ", false, 0},
      {"$$12", false, 0},
      {"$6040001G", false, 0},
      {"1a", false, 0},
      {"IN", false, 0},
      {"\n$60400010", false, 0},  // "$" only counts as the first character
  };
  for (const NumberCase& c : cases) {
    std::uint32_t value = 0;
    EXPECT_EQ(parseMappingNumber(c.token, &value), c.ok) << '"' << c.token << '"';
    // A refused token leaves value unwritten, so there is nothing to compare.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.token << '"';
    }
  }
}

// The text is a std::string because some cases contain a zero byte, at which a C string would end.
struct ListCase {
  std::string text;
  SectionLists lists;
};

TEST(ReadMappingList, SortsValuesIntoSections) {
  // The two cases with a zero byte give their length explicitly, or the literal would be cut
  // there. In the last one the zero ends the token "1" as a delimiter would, so 1 is kept and 2 is
  // not seen. Returning to a section, as with "out" twice, adds to its list.
  const ListCase cases[] = {
      {"in;out;inout;", {}},
      {"", {}},
      {";;;", {}},
      {"in;$60400010;$2401fe40;out;$607A0020;inout;$24000a08;",
       {{{0x60400010, 0x2401FE40}, {0x607A0020}, {0x24000A08}}}},
      {";;in;;$60400010;;", {{{0x60400010}, {}, {}}}},
      {"out;$1;in;$2;out;$3;", {{{2}, {1, 3}, {}}}},
      {"inout;1;inout;2;in;3", {{{3}, {}, {1, 2}}}},  // no ";" after the last token
      {std::string("in;1;\0garbage;", 14), {{{1}, {}, {}}}},
      {std::string("in;1\0;2;", 8), {{{1}, {}, {}}}},
  };
  for (const ListCase& c : cases) {
    // Fresh for each case, since readMappingList appends to what it is given.
    SectionLists lists;
    std::string badToken;
    EXPECT_TRUE(readMappingList(c.text, &lists, &badToken)) << c.text << ": " << badToken;
    EXPECT_EQ(lists, c.lists) << c.text;
  }
}

struct BadCase {
  std::string text;
  std::string badToken;
};

TEST(ReadMappingList, StopsAtTheFirstBadToken) {
  // Tokens are compared exactly: "IN" and "in " are no keywords, and a line break stays part of
  // its token. Only one "$" is dropped from the reported token, so "$$1" is reported as "$1" and a
  // lone "$" as an empty string.
  const BadCase cases[] = {
      {"IN;$1;", "IN"},
      {"in;$6040001G;", "6040001G"},
      {"in;\n$60400010;", "\n$60400010"},
      {"in;$60400010;\n", "\n"},
      {"$60400010;in;", "60400010"},  // no section yet
      {"5;in;", "5"},
      {"in;$;", ""},
      {"in;$$1;", "$1"},
      {"in;$100000000;", "100000000"},
      {"in;1;x;y;", "x"},
      {"in ;", "in "},
      {"inout2;", "inout2"},
  };
  for (const BadCase& c : cases) {
    SectionLists lists;
    std::string badToken;
    EXPECT_FALSE(readMappingList(c.text, &lists, &badToken)) << c.text;
    EXPECT_EQ(badToken, c.badToken) << c.text;
  }
}

}  // namespace
}  // namespace image_format
