/*
 * Checks the exact text of the gcc and msvc lines and looks for key fragments in the JSON
 * document. The cases share one sample diagnostic with two notes and change its fields where they
 * need odd names or missing positions.
 */
#include "output_format.h"

#include <gtest/gtest.h>

namespace mapcheck {
namespace {

Diagnostic sample() {
  return {{"prog.cpp", 3, 9},
          Severity::error,
          "undefined-type",
          "undefined type 'U16 '",
          {{{"prog.cpp", 3, 9}, "a hint"}, {{"drive.eds", 12, 1}, "the entry"}}};
}

TEST(OutputFormat, GccAndMsvcLines) {
  EXPECT_EQ(formatText(sample(), OutputFormat::gcc),
            "prog.cpp:3:9: error: undefined type 'U16 ' [undefined-type]\n"
            "prog.cpp:3:9: note: a hint [undefined-type]\n"
            "drive.eds:12:1: note: the entry [undefined-type]\n");
  EXPECT_EQ(formatText(sample(), OutputFormat::msvc),
            "prog.cpp(3,9): error undefined-type: undefined type 'U16 '\n"
            "prog.cpp(3,9): note undefined-type: a hint\n"
            "drive.eds(12,1): note undefined-type: the entry\n");
  const Diagnostic whole{{"x.eds", 0, 0}, Severity::warning, "c", "m", {}};
  EXPECT_EQ(formatText(whole, OutputFormat::gcc), "x.eds: warning: m [c]\n");
  EXPECT_EQ(formatText(whole, OutputFormat::msvc), "x.eds: warning c: m\n");
}

TEST(OutputFormat, NamesCannotForgeALine) {
  Diagnostic forged = sample();
  // The line break, the control byte and the byte that is not UTF-8 must come out as visible \x
  // escapes, which keeps the finding on one line. The colons in the name stay as they are.
  forged.location.file = "a.cpp:1:1: error: x\nb\x7F\xFC.cpp";
  forged.notes.clear();
  EXPECT_EQ(formatText(forged, OutputFormat::gcc),
            "a.cpp:1:1: error: x\\x0Ab\\x7F\\xFC.cpp:3:9: error: undefined type 'U16 ' "
            "[undefined-type]\n");
  EXPECT_EQ(formatText(forged, OutputFormat::msvc),
            "a.cpp:1:1: error: x\\x0Ab\\x7F\\xFC.cpp(3,9): error undefined-type: undefined type "
            "'U16 '\n");
}

TEST(OutputFormat, JsonEscapesBytesThatAreNotUtf8) {
  Diagnostic bad = sample();
  bad.location.file = "pr\xFFog.cpp";
  bad.location.line = 0;
  StatementRecord record;
  record.location = {"p.cpp", 2, 1};
  record.name = "a\xC3";
  record.typeWord = "U16";
  record.widthBits = 16;
  const std::string json = formatJson({bad}, {record});
  // The name holds one backslash after escaping, as in pr\xFFog.cpp, and JSON doubles it; the C++
  // literal doubles both again.
  EXPECT_NE(json.find("\"file\": \"pr\\\\xFFog.cpp\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"line\": null"), std::string::npos);
  EXPECT_NE(json.find("\"name\": \"a\\\\xC3\""), std::string::npos);
  EXPECT_NE(json.find("\"object\": null"), std::string::npos);
  EXPECT_NE(json.find("\"errors\": 1"), std::string::npos);
}

}  // namespace
}  // namespace mapcheck
