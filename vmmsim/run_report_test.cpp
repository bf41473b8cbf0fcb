/*
 * Compares what RunReport prints with the expected text, or parses it as JSON and checks single
 * keys. Each test gives the report a Printed as its output, lets it finish or fail, and only then
 * reads the text back.
 */
#include "run_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace vmmsim {
namespace {

// What a report printed, through a temporary file as its Output.
class Printed {
 public:
  // out_ is built from file_, so file_ must stay declared first.
  Printed() : file_(std::tmpfile()), out_(file_) {}
  // Closing a file from tmpfile also deletes it.
  ~Printed() { std::fclose(file_); }
  host::Output& out() { return out_; }
  std::string text() {
    // A stream needs a flush or a seek between writing and reading; the rewind also goes back to
    // the first byte.
    std::fflush(file_);
    std::rewind(file_);
    std::string result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
      result.append(buffer, n);
    return result;
  }

 private:
  std::FILE* file_;
  host::Output out_;
};

// The literal is split because a hex escape takes in each hex digit that follows, and the "e" of
// "ed" is one.
Mismatch mismatch() {
  return Mismatch{2,
                  7,
                  1,
                  std::string("sp\x01\xE9"
                              "ed"),
                  "5",
                  std::string("1\xFF")};
}

TEST(RunReportTest, TextLinesAsTheyComeNamesEscaped) {
  Printed printed;
  RunReport report(printed.out(), false, "e.csv");
  report.warning("w.eds: warning: something");
  report.mismatch(mismatch());
  RunFacts facts;
  facts.summary.stackSize = 64;
  facts.plot = "p.svg";
  report.finish(facts);
  EXPECT_EQ(printed.text(),
            "w.eds: warning: something\n"
            "e.csv:2:7: error: cycle 1: sp\\x01\\xE9ed is 5, expected 1\\xFF\n"
            "cycles run: 0\n"
            "instructions per cycle: none, no cycle completed\n"
            "stack use: 0 of 64 bytes\n"
            "plot: p.svg\n");
}

// Bytes from files that are not UTF-8 keep the document valid JSON.
TEST(RunReportTest, JsonStaysValidWhateverTheBytes) {
  Printed printed;
  RunReport report(printed.out(), true, "e\xE9.csv");
  // 0xC3 begins a two-byte sequence in UTF-8, but a space follows it.
  report.warning("bad \xC3 byte");
  report.mismatch(mismatch());
  RunFacts facts;
  facts.program = "prog\xFF.elf";
  // Asked for but with no file set, so "plot" must come out as null.
  facts.plotRequested = true;
  report.error("p.svg: error: cannot draw the plot");
  report.finish(facts);
  const nlohmann::json document = nlohmann::json::parse(printed.text());
  EXPECT_EQ(document["program"], "prog\\xFF.elf");
  EXPECT_EQ(document["warnings"][0], "bad \\xC3 byte");
  EXPECT_EQ(document["mismatches"][0]["file"], "e\\xE9.csv");
  // The byte 0x01 is valid UTF-8 and stays; only 0xE9 is escaped. The text form escapes both.
  EXPECT_EQ(document["mismatches"][0]["variable"],
            "sp\x01\\xE9"
            "ed");
  EXPECT_EQ(document["plot"], nullptr);
  EXPECT_EQ(document["error"], "p.svg: error: cannot draw the plot");
  EXPECT_EQ(document["schemaVersion"], 1);
}

TEST(RunReportTest, AFailureBeforeTheRunIsTheWholeDocument) {
  Printed printed;
  RunReport report(printed.out(), true, "");
  EXPECT_EQ(report.fail("x.elf: error: the file cannot be opened"), 1);
  EXPECT_EQ(printed.text(),
            "{\n  \"error\": \"x.elf: error: the file cannot be opened\",\n  \"schemaVersion\": "
            "1\n}\n");
}

}  // namespace
}  // namespace vmmsim
