/*
 * Pins what parseCommandLine makes of whole argument lists. Lists that lead to a run are judged by
 * their options and sources; lists that end the call are judged by exit code and output, 2 for
 * usage errors and 0 for help and version.
 */
#include "mapcheck/command_line.h"

#include <gtest/gtest.h>

namespace mapcheck {
namespace {

TEST(CommandLine, OptionsInAnyOrder) {
  const CommandLine line =
      parseCommandLine({"a.cpp", "--format", "msvc", "--eds=d.eds", "--werror", "b.cpp"});
  ASSERT_TRUE(line.run);
  EXPECT_EQ(line.options.format, OutputFormat::msvc);
  EXPECT_EQ(line.options.edsFile, "d.eds");
  EXPECT_TRUE(line.options.warningsAreErrors);
  EXPECT_EQ(line.options.sources, (std::vector<std::string>{"a.cpp", "b.cpp"}));
  // After "--" a word that looks like a flag is a source, and the flag itself stays off.
  const CommandLine dashed = parseCommandLine({"--", "--werror"});
  ASSERT_TRUE(dashed.run);
  EXPECT_EQ(dashed.options.sources, (std::vector<std::string>{"--werror"}));
  EXPECT_FALSE(dashed.options.warningsAreErrors);
  // Behind "--" even "--eds=" is a source.
  const CommandLine source = parseCommandLine({"--", "--eds="});
  ASSERT_TRUE(source.run);
  EXPECT_EQ(source.options.sources, (std::vector<std::string>{"--eds="}));
  EXPECT_TRUE(source.options.edsFile.empty());
}

TEST(CommandLine, UsageErrorsEndWithTwo) {
  // In order: no source, an unknown format, --eds without a value, an unknown option, --eds given
  // twice, and an empty file name in both spellings. In the last list w.cpp must not become the
  // value of --eds.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"--format", "clang", "a.cpp"},
                                             {"--eds"},
                                             {"--nothing", "a.cpp"},
                                             {"--eds", "a", "--eds", "b", "c.cpp"},
                                             {"--eds", "", "a.cpp"},
                                             {"--eds=", "w.cpp", "v.cpp"}}) {
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_FALSE(line.run);
    EXPECT_EQ(line.exitCode, 2);
    // The ten characters are the program name, the colon and the blank.
    EXPECT_EQ(line.output.compare(0, 10, "mapcheck: "), 0) << line.output;
  }
}

TEST(CommandLine, HelpAndVersionEndWithZero) {
  // Help ends the call even though a source is given.
  const CommandLine help = parseCommandLine({"a.cpp", "--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--eds"), std::string::npos);
  const CommandLine version = parseCommandLine({"--version"});
  EXPECT_EQ(version.output, "mapcheck 0.97\n");
  EXPECT_EQ(version.exitCode, 0);
}

}  // namespace
}  // namespace mapcheck
