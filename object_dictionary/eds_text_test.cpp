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
  // An empty AccessType matters; "unused" is passed over; other keys are used.
  KeyUse keyUse(std::string_view lowerName) override {
    if (lowerName == "accesstype") return KeyUse::meaningful;
    return lowerName == "unused" ? KeyUse::unused : KeyUse::used;
  }
  void key(EdsKey key) override {
    events.push_back("key " + key.name + "=" + key.value + " " + std::to_string(key.line) + ":" +
                     std::to_string(key.valueColumn));
  }
  void finding(Diagnostic finding) override {
    static const char* const kSeverities[] = {"error", "warning", "note"};
    events.push_back(std::string(kSeverities[static_cast<int>(finding.severity)]) + " " +
                     finding.code + " " + std::to_string(finding.location.line) + ":" +
                     std::to_string(finding.location.column));
  }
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

TEST(EdsTextReader, SectionsKeysCommentsAndFaultsWithTheirPlaces) {
  const std::pair<std::string, Events> table[] = {
      {"[1000]\nDataType=0x0007\n", {"section [1000] 1", "key datatype=0x0007 2:10"}},
      // Key names in lower case, blanks and a ";" comment around the value left out.
      {"[a]\n  ParameterName = Speed ; rpm\n", {"section [a] 1", "key parametername=Speed 2:19"}},
      {" [ 6040sub1 ] ; comment\r\n", {"section [6040sub1] 1"}},
      {"; a comment\n\n[b]\n", {"section [b] 3"}},
      {"# a comment\n# another\n[b]\n", {"note eds-hash-comment 1:1", "section [b] 3"}},
      // An empty value is a warning only where it matters; an unused key is passed over.
      {"[a]\nAccessType=\nLastEDS=\nDefaultValue= ; none\n",
       {"section [a] 1", "warning eds-empty-value 2:1"}},
      {"[a]\nUnused=1\nUNUSED=\n", {"section [a] 1"}},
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

// A value past the kept part of its line is shown cut, with its length; the line ends and the
// next one is read as usual.
TEST(EdsTextReader, AValueTooLongToKeepIsCutWithItsLength) {
  const std::string head = "[a]\nParameterName=";
  const std::string tail = "\nX=1\n";
  const std::string longValue(kKeptLineBytes * 3, 'n');
  EXPECT_EQ(
      eventsOf(head + longValue + tail),
      (Events{"section [a] 1",
              "key parametername=" + std::string(kShownValueBytes, 'n') + "... (3072 bytes) 2:15",
              "key x=1 3:3"}));
  // A character across the cut is left out whole.
  std::string umlauts;
  while (umlauts.size() < kKeptLineBytes * 2) umlauts += "\xC3\xBC";
  const std::vector<std::string> events = eventsOf(head + "n" + umlauts + tail);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], "key parametername=n" + umlauts.substr(0, kShownValueBytes - 2) + "... (" +
                           std::to_string(umlauts.size() + 1) + " bytes) 2:15");
  // A ";" comment within the kept part ends the value there.
  EXPECT_EQ(eventsOf(head + "short ;" + longValue + tail),
            (Events{"section [a] 1", "key parametername=short 2:15", "key x=1 3:3"}));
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
