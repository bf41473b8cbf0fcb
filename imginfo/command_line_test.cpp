/*
 * Checks the command line parser with tables of argument lists. Accepted lists are compared field
 * by field with the expected format, names and description, and refused ones only need a false
 * result. Each case starts from a new CommandLine, because the parser fills in what it is given
 * and takes an eds that is already set for a repeated option.
 */
#include "imginfo/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace imginfo {
namespace {

// Lets a case be written as a braced list of literals and copies it into the strings that the
// parser takes.
std::vector<std::string> arguments(std::initializer_list<const char*> words) {
  return std::vector<std::string>(words.begin(), words.end());
}

TEST(ParseCommandLine, TakesTheFormatBeforeOrAfterTheNames) {
  // The format is text wherever no option sets it, which checks the default as well.
  const struct {
    std::initializer_list<const char*> words;
    ListingFormat format;
    const char* image;
    const char* mapping;  // nullptr: none
  } cases[] = {
      {{"a.usr"}, ListingFormat::text, "a.usr", nullptr},
      {{"a.usr", "m.txt"}, ListingFormat::text, "a.usr", "m.txt"},
      {{"--format", "json", "a.usr"}, ListingFormat::json, "a.usr", nullptr},
      {{"a.usr", "m.txt", "--format", "json"}, ListingFormat::json, "a.usr", "m.txt"},
      {{"a.usr", "--format=json", "m.txt"}, ListingFormat::json, "a.usr", "m.txt"},
      {{"--format", "text", "a.usr"}, ListingFormat::text, "a.usr", nullptr},
      // After "--" an option's spelling is a name.
      {{"--", "--format", "json"}, ListingFormat::text, "--format", "json"},
      {{"--format=json", "--", "-x.usr"}, ListingFormat::json, "-x.usr", nullptr},
      // A name that only looks like an option.
      {{"-f", "--formats"}, ListingFormat::text, "-f", "--formats"},
  };
  for (const auto& c : cases) {
    CommandLine line;
    ASSERT_TRUE(parseCommandLine(arguments(c.words), &line)) << c.image;
    EXPECT_EQ(line.format, c.format) << c.image;
    EXPECT_EQ(line.image, std::string(c.image));
    EXPECT_EQ(line.mapping.has_value(), c.mapping != nullptr) << c.image;
    // EXPECT_EQ above does not end the test, so the mapping is tested again before it is
    // dereferenced.
    if (c.mapping != nullptr && line.mapping) {
      EXPECT_EQ(*line.mapping, std::string(c.mapping));
    }
  }
}

TEST(ParseCommandLine, RefusesWhatItDoesNotTake) {
  // The refusals fall into groups: no name or more than two, an option whose value is missing,
  // empty or unknown, and an option given twice. "JSON" fails because the format is matched by
  // case, and repeating the same format fails like a differing one. The two spellings of --eds
  // count as one option.
  const std::initializer_list<const char*> cases[] = {
      {},
      {"--format", "json"},
      {"a.usr", "--format"},
      {"a.usr", "--format", "xml"},
      {"a.usr", "--format", "JSON"},
      {"a.usr", "--format="},
      {"--format", "json", "--format", "json", "a.usr"},
      {"a.usr", "m.txt", "x"},
      {"--"},
      {"a.usr", "--eds"},
      {"a.usr", "--eds="},
      {"--eds", "d.eds", "--eds=e.eds", "a.usr"},
  };
  for (const auto& words : cases) {
    CommandLine line;
    // The message gives only the number of words, which narrows down the failing case.
    EXPECT_FALSE(parseCommandLine(arguments(words), &line)) << words.size();
  }
}

TEST(ParseCommandLine, TakesTheDescriptionInEitherSpelling) {
  const struct {
    std::initializer_list<const char*> words;
    const char* eds;
    const char* mapping;  // nullptr: none
  } cases[] = {
      {{"--eds", "d.eds", "a.usr"}, "d.eds", nullptr},
      {{"a.usr", "m.txt", "--eds=d.eds"}, "d.eds", "m.txt"},
      {{"a.usr", "--eds", "--format", "m.txt"}, "--format", "m.txt"},
      {{"--eds", "d.eds", "--", "a.usr", "--eds"}, "d.eds", "--eds"},
  };
  for (const auto& c : cases) {
    CommandLine line;
    ASSERT_TRUE(parseCommandLine(arguments(c.words), &line)) << c.eds;
    // Ends the test when eds is missing, before the next line dereferences it.
    ASSERT_TRUE(line.eds.has_value());
    EXPECT_EQ(*line.eds, std::string(c.eds));
    EXPECT_EQ(line.image, std::string("a.usr"));
    EXPECT_EQ(line.mapping.has_value(), c.mapping != nullptr) << c.eds;
    if (c.mapping != nullptr && line.mapping) {
      EXPECT_EQ(*line.mapping, std::string(c.mapping));
    }
  }
  // Without the option eds stays unset, which is distinct from an empty name.
  CommandLine without;
  ASSERT_TRUE(parseCommandLine(arguments({"a.usr"}), &without));
  EXPECT_FALSE(without.eds.has_value());
}

}  // namespace
}  // namespace imginfo
