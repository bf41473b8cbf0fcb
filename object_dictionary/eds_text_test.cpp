/*
 * Tests the line reader and the number parser of the description format. The reader runs against a
 * sink that writes each event down as one line of text, so a case compares the whole sequence,
 * with its order and places, at once. The parser is tested by itself with accepted and refused
 * spellings.
 */
#include "eds_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace od {
namespace {

// Every event of the reader as one line of text.
class Recorder : public EdsTextSink {
 public:
  std::vector<std::string> events;

  void section(std::string_view name, std::int64_t line) override {
    events.push_back("section [" + std::string(name) + "] " + std::to_string(line));
  }
  void key(EdsKey key) override {
    // The column is that of the value, not of the key: "DataType=0x0007" has its value at column
    // 10.
    events.push_back("key " + key.name + "=" + key.value + " " + std::to_string(key.line) + ":" +
                     std::to_string(key.valueColumn));
  }
  void finding(Diagnostic finding) override {
    // Indexed by the enum value, so the names must stay in the order of Severity.
    static const char* const kSeverities[] = {"error", "warning", "note"};
    events.push_back(std::string(kSeverities[static_cast<int>(finding.severity)]) + " " +
                     finding.code + " " + std::to_string(finding.location.line) + ":" +
                     std::to_string(finding.location.column));
  }
  // Keeps everything, so that every finding is recorded and each message function is run as well.
  bool keeps(const char*, Severity) override { return true; }
};

std::vector<std::string> eventsOf(const std::string& description) {
  Recorder recorder;
  // A named variable, because the reader holds a reference to it; a temporary would be gone before
  // feed.
  const std::string file = "d.eds";
  EdsTextReader reader(file, &recorder);
  reader.feed(description);
  reader.finish();
  return recorder.events;
}

using Events = std::vector<std::string>;

// For "[a" the section event comes before the error, and the key below it is still delivered. In
// the last row the escape ends before z, which is no hex digit, so the control byte is the sixth
// byte.
TEST(EdsTextReader, SectionsKeysCommentsAndFaultsWithTheirPlaces) {
  const std::pair<std::string, Events> table[] = {
      {"[1000]\nDataType=0x0007\n", {"section [1000] 1", "key datatype=0x0007 2:10"}},
      // Key names in lower case, blanks and a ";" comment around the value left out.
      {"[a]\n  ParameterName = Speed ; rpm\n", {"section [a] 1", "key parametername=Speed 2:19"}},
      {" [ 6040sub1 ] ; comment\r\n", {"section [6040sub1] 1"}},
      {"; a comment\n\n[b]\n", {"section [b] 3"}},
      {"# a comment\n# another\n[b]\n", {"note eds-hash-comment 1:1", "section [b] 3"}},
      {"[a]\nAccessType=\n", {"section [a] 1", "warning eds-empty-value 2:1"}},
      {"Key=1\n[a]\n", {"error eds-syntax 1:1", "section [a] 2"}},
      {"[a\nKey=1\n", {"section [] 1", "error eds-syntax 1:1", "key key=1 2:5"}},
      {"[a]\nno key here\n", {"section [a] 1", "error eds-syntax 2:1"}},
      // A line after a key continues its value: a warning, once per key.
      {"[a]\nDefaultValue=first\nsecond\nthird\nX=1\n",
       {"section [a] 1", "key defaultvalue=first 2:14", "warning eds-continuation-line 3:1",
        "key x=1 5:3"}},
      {"[a]\nKey=a\x01z\n", {"section [a] 1", "error eds-syntax 2:6"}},
  };
  for (const auto& [description, events] : table) {
    EXPECT_EQ(eventsOf(description), events) << description;
  }
}

// Both sides of the 32-bit limit appear in decimal and in hex. "08" is refused because a leading 0
// means octal, and "12a" because a is no decimal digit.
TEST(ParseEdsNumber, HexOctalAndDecimalUpTo32Bits) {
  const std::pair<std::string, std::optional<std::uint32_t>> table[] = {
      {"10", 10},
      {"0x10", 16},
      {"0X1f", 31},
      {"010", 8},
      {"0", 0},
      {"4294967295", 4294967295u},
      {"0xFFFFFFFF", 4294967295u},
      {"4294967296", {}},
      {"0x100000000", {}},
      {"08", {}},
      {"0x", {}},
      {"", {}},
      {"-1", {}},
      {"1 ", {}},
      {"12a", {}},
  };
  for (const auto& [text, expected] : table) {
    // A start value that no row expects, so a parse that reports success without writing the
    // result is caught.
    std::uint32_t value = 12345;
    const bool parsed = parseEdsNumber(text, &value);
    EXPECT_EQ(parsed, expected.has_value()) << text;
    // After a refused text the value is left out of the check, as there is nothing to compare it
    // with.
    if (expected) {
      EXPECT_EQ(value, *expected) << text;
    }
  }
}

}  // namespace
}  // namespace od
