/*
 * Checks the lookup that turns a written name into watched variables, and the listing of names
 * that can be watched, against one small program built by hand. The tests share that program, and
 * the lookups share one set of memory limits, so a changed address, type index or order of
 * variables shows up in the expected tables. Names that resolve are checked for address and type
 * details, names that fail for their error text and for leaving the output empty.
 */
#include "watch_name.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// A program by hand: ctl::pi {S32 kp; S32 integral; U08 saturated : 1}, ctl::mode (an enum),
// history (S16[4]), samples (S16[100]), main::count (U16), two ticks in two files, a pointer, a
// local and a variable near the end of memory.
StaticVariables sample() {
  StaticVariables program;
  // Types are referred to by position, counted from 0, so a new one goes at the end: the arrays
  // name S16 as element type 4, and saturated names U08 as type 6, one bit wide.
  program.types = {
      {DataType::Kind::integer, "S32", 4, true},
      {DataType::Kind::integer, "U16", 2, false},
      {DataType::Kind::enumeration, "Mode", 1, false, {{"Idle", 0}, {"Run", 2}}},
      {DataType::Kind::structure,
       "Pi",
       12,
       false,
       {},
       {{"kp", 0, 0}, {"integral", 4, 0}, {"saturated", 8, 6, 1}}},
      {DataType::Kind::integer, "S16", 2, true},
      {DataType::Kind::array, "S16[4]", 8, false, {}, {}, 4, 4},
      {DataType::Kind::integer, "U08", 1, false},
      {DataType::Kind::array, "S16[100]", 200, false, {}, {}, 4, 100},
      {DataType::Kind::pointer, "const S16*", 4, false},
  };
  // The last number is the index into types. top is an S32 at 0x1fff, so its four bytes run past
  // the end of memory at 0x2000.
  program.variables = {
      {"ctl::pi", "/src/ctl.cpp", 10, 0x1000, 3},     {"ctl::mode", "/src/ctl.cpp", 11, 0x100c, 2},
      {"history", "/src/ctl.cpp", 12, 0x1010, 5},     {"samples", "/src/ctl.cpp", 13, 0x1100, 7},
      {"main::count", "/src/ctl.cpp", 20, 0x1018, 1}, {"ticks", "/src/ctl.cpp", 5, 0x101c, 1},
      {"ticks", "/src/extra/tick.cpp", 3, 0x1020, 1}, {"newest", "/src/ctl.cpp", 14, 0x1024, 8},
      {"top", "/src/ctl.cpp", 15, 0x1fff, 0},         {"table", "/src/ctl.cpp", 16, 0x80, 0},
  };
  program.locals = {{"err", "main"}};
  program.unplaced = {"spare"};
  return program;
}

constexpr MemoryBounds kBounds{0x2000, 0x100};

TEST(WatchVariables, FindsMembersElementsAndWholeArrays) {
  const StaticVariables program = sample();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::uint32_t>> found;  // name and address
  };
  // An index is written back in plain decimal: [03] becomes [3], at 0x1010 + 3 * 2 = 0x1016. After
  // @, the end of the path is enough, and the found name keeps it as the caller wrote it.
  const Case cases[] = {
      {"ctl::pi.integral", {{"ctl::pi.integral", 0x1004}}},
      {"ctl::mode", {{"ctl::mode", 0x100c}}},
      {"history[03]", {{"history[3]", 0x1016}}},
      {"history",
       {{"history[0]", 0x1010},
        {"history[1]", 0x1012},
        {"history[2]", 0x1014},
        {"history[3]", 0x1016}}},
      {"main::count", {{"main::count", 0x1018}}},
      {"ticks@tick.cpp", {{"ticks@tick.cpp", 0x1020}}},
      {"ticks@extra/tick.cpp", {{"ticks@extra/tick.cpp", 0x1020}}},
  };
  for (const Case& c : cases) {
    Variables found;
    WatchError error;
    ASSERT_TRUE(watchVariables(program, c.name, kBounds, true, &found, &error))
        << c.name << ": " << error.text;
    // A mismatch must stop the test here, because the loop indexes c.found by the number of
    // variables found.
    ASSERT_EQ(found.size(), c.found.size()) << c.name;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].name, c.found[i].first) << c.name;
      EXPECT_EQ(found[i].address, c.found[i].second) << c.name;
      EXPECT_EQ(found[i].direction, Direction::watched) << c.name;
    }
  }
}

TEST(WatchVariables, TakesTypeAndDisplayFromTheDebugInformation) {
  const StaticVariables program = sample();
  // The four calls append to the same list, one variable each, so found[0] to found[3] follow the
  // order of the calls.
  Variables found;
  WatchError error;
  ASSERT_TRUE(watchVariables(program, "ctl::mode", kBounds, false, &found, &error));
  ASSERT_TRUE(watchVariables(program, "newest", kBounds, false, &found, &error));
  ASSERT_TRUE(watchVariables(program, "history[1]", kBounds, false, &found, &error));
  ASSERT_TRUE(watchVariables(program, "table", kBounds, false, &found, &error));
  EXPECT_EQ(found[0].display, Display::enumerator);
  EXPECT_EQ(found[0].enumerators.size(), 2u);
  EXPECT_EQ(found[1].display, Display::pointer);
  EXPECT_FALSE(found[1].isSigned);
  EXPECT_EQ(found[2].size, 2u);
  EXPECT_TRUE(found[2].isSigned);
  // The address decides this: history[1] at 0x1012 is above readOnlyEnd, 0x100, while table at
  // 0x80 is below it.
  EXPECT_FALSE(found[2].isConstant);
  EXPECT_TRUE(found[3].isConstant);
}

TEST(WatchVariables, SaysWhyANameGivesNoVariable) {
  const StaticVariables program = sample();
  struct Case {
    const char* name;
    bool wholeArray;
    const char* error;
    bool unknown;
  };
  // Only speed sets unknown: pi.kp names nothing either, but ctl::pi is similar enough to suggest.
  // history fails because wholeArray is false in its row, samples because 100 elements exceed the
  // limit of 64 even with it true.
  const Case cases[] = {
      {"speed", true, "the program has no variable 'speed'", true},
      {"pi.kp", true, "the program has no variable 'pi'; did you mean ctl::pi?", false},
      {"ticks", true,
       "'ticks' names more than one variable; write one of: ticks@ctl.cpp (/src/ctl.cpp:5), "
       "ticks@tick.cpp (/src/extra/tick.cpp:3)",
       false},
      {"err", true, "'err' is a local of main; it exists only during a cycle", false},
      {"main::err", true, "'main::err' is a local of main; it exists only during a cycle", false},
      {"spare", true,
       "'spare' has no place in memory: the compiler kept none for it, as it does for a variable "
       "that is never read",
       false},
      {"ctl::pi.saturated", true, "'ctl::pi.saturated' is a bit field, which cannot be watched yet",
       false},
      {"ctl::pi", true, "'ctl::pi' is a structure: name one of its members, as ctl::pi.kp", false},
      {"ctl::pi.ki", true, "'ctl::pi' has no member 'ki'; its members: kp, integral, saturated",
       false},
      {"ctl::mode.x", true, "'ctl::mode' is not a structure, so it has no member 'x'", false},
      {"ctl::mode[0]", true, "'ctl::mode' is not an array, so it has no element [0]", false},
      {"history[4]", true, "'history' has 4 elements: [4] is past its end", false},
      {"history", false,
       "'history' is an array, and a column holds one value: name an element, as history[0]",
       false},
      {"samples", true,
       "'samples' has 100 elements; a whole array is watched up to 64: name an element, as "
       "samples[0]",
       false},
      {"top", true, "the debug information places top at 0x1fff, outside the program's memory",
       false},
  };
  for (const Case& c : cases) {
    Variables found;
    WatchError error;
    EXPECT_FALSE(watchVariables(program, c.name, kBounds, c.wholeArray, &found, &error)) << c.name;
    EXPECT_EQ(error.text, c.error) << c.name;
    EXPECT_EQ(error.unknown, c.unknown) << c.name;
    // A failed lookup appends nothing, not even the first elements of an array that is too long.
    EXPECT_TRUE(found.empty()) << c.name;
  }
  // Broken forms: an empty part, an index that is missing, unclosed or not a number, a stray
  // bracket or colon, an empty file, a member that starts with a digit.
  for (const char* name :
       {"", "a..b", "a.", "a[", "a[]", "a[x]", "a[1]]", "::a", "a:::b", "a@", "a.1b"}) {
    Variables found;
    WatchError error;
    EXPECT_FALSE(watchVariables(program, name, kBounds, true, &found, &error)) << name;
    EXPECT_NE(error.text.find("is not a variable's name"), std::string::npos) << name;
  }
}

TEST(WatchableVariables, ListsMembersAndNamesNamesakesByTheirFiles) {
  std::vector<std::string> names;
  // The list is returned by value and its entries own their strings, so it does not depend on the
  // temporary program.
  for (const WatchableVariable& variable : watchableVariables(sample()))
    names.push_back(variable.name + " " + variable.type);
  // saturated is left out as a bit field, and spare and err have no address. top is listed
  // although watching it fails, since the listing takes no memory bounds.
  const std::vector<std::string> expected = {"ctl::pi.kp S32",    "ctl::pi.integral S32",
                                             "ctl::mode Mode",    "history S16[4]",
                                             "samples S16[100]",  "main::count U16",
                                             "ticks@ctl.cpp U16", "ticks@tick.cpp U16",
                                             "newest const S16*", "top S32",
                                             "table S32"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace vmmsim
