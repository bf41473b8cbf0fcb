/*
 * Puts a small CLI11 app through parseArguments once per outcome and compares the whole Decision,
 * then checks decideUsageError on a Decision that already asks for a run.
 */
#include "command_line/cli_parse.h"

#include <gtest/gtest.h>

namespace command_line {
namespace {

std::string usage(const std::string& what) { return "tool: " + what + "\n"; }

const ProgramTexts kTexts{"tool 1.0", "out of memory", usage};

struct Case {
  std::vector<std::string> arguments;
  bool run;
  std::string output;  // "*" for the help text
  int exitCode;
};

TEST(ParseArguments, DecidesBetweenRunHelpVersionAndUsageError) {
  const Case cases[] = {
      {{"a", "b"}, true, "", 0},
      {{"--help"}, false, "*", 0},
      {{"a", "--version"}, false, "tool 1.0\n", 0},
      {{}, false, "tool: FILE is required\n", 2},
      {{"--bogus", "a"}, false, "tool: The following argument was not expected: --bogus\n", 2},
  };
  for (const Case& c : cases) {
    CLI::App app("A tool.", "tool");
    app.set_version_flag("--version", kTexts.version);
    // CLI11 keeps a reference to files and fills it during the parse, so it is declared outside
    // parseArguments and made anew for each case.
    std::vector<std::string> files;
    // required() is what turns the empty command line into a usage error.
    app.add_option("FILE", files)->required();
    Decision decision;
    parseArguments(&app, c.arguments, kTexts, &decision);
    EXPECT_EQ(decision.run, c.run) << c.arguments.size();
    EXPECT_EQ(decision.output, c.output == "*" ? app.help() : c.output);
    EXPECT_EQ(decision.exitCode, c.exitCode);
    // The arguments keep their order.
    if (c.run) {
      EXPECT_EQ(files, c.arguments);
    }
  }
}

TEST(DecideUsageError, EndsWithTwo) {
  Decision decision;
  // Set to true first, so that the check below proves a reset and not just the default.
  decision.run = true;
  decideUsageError(kTexts, "--size must be even", &decision);
  EXPECT_FALSE(decision.run);
  EXPECT_EQ(decision.output, "tool: --size must be even\n");
  EXPECT_EQ(decision.exitCode, 2);
}

}  // namespace
}  // namespace command_line
