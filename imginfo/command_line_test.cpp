#include "command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace imginfo {
namespace {

NativePath native(const std::string& text) { return NativePath(text.begin(), text.end()); }

std::vector<NativePath> arguments(std::initializer_list<const char*> words) {
  std::vector<NativePath> result;
  for (const char* word : words) result.push_back(native(word));
  return result;
}

TEST(ParseCommandLine, TakesTheFormatBeforeOrAfterTheNames) {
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
    EXPECT_EQ(line.image, native(c.image));
    EXPECT_EQ(line.mapping.has_value(), c.mapping != nullptr) << c.image;
    if (c.mapping != nullptr && line.mapping) {
      EXPECT_EQ(*line.mapping, native(c.mapping));
    }
  }
}

TEST(ParseCommandLine, RefusesWhatItDoesNotTake) {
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
  };
  for (const auto& words : cases) {
    CommandLine line;
    EXPECT_FALSE(parseCommandLine(arguments(words), &line)) << words.size();
  }
}

}  // namespace
}  // namespace imginfo
