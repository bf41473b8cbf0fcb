#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace command_line {

// What a command line asks for: a run, or a text to print and the exit code to end with: the
// usage text or the version (0), or a usage error (2).
struct Decision {
  bool run = false;
  std::string output;
  int exitCode = 0;
};

// A program's decision with the options of its run.
template <typename Options>
struct CommandLine : Decision {
  Options options;
};

// The program's own texts for what every command line may come to.
struct ProgramTexts {
  const char* version;      // the line --version prints
  const char* outOfMemory;  // the reason of a usage error when the parse ran out of memory
  std::string (*usageError)(const std::string& what);
};

// Parses the arguments (without the program name) into the options the app was given, and
// decides: a run, the help text, the version or a usage error.
void parseArguments(CLI::App* app, const std::vector<std::string>& arguments,
                    const ProgramTexts& texts, Decision* decision);

// Decides for a usage error that the program finds in options CLI11 accepted.
void decideUsageError(const ProgramTexts& texts, const std::string& what, Decision* decision);

}  // namespace command_line
