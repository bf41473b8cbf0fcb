#pragma once

#include <string>
#include <vector>

#include "output_format.h"

namespace mapcheck {

struct Options {
  std::string edsFile;  // empty without --eds
  OutputFormat format = OutputFormat::gcc;
  bool warningsAreErrors = false;
  std::vector<std::string> sources;
};

// Either the options of a run, or what to print and the exit code to end with: the usage text or
// the version (0), or a usage error (2).
struct CommandLine {
  bool run = false;
  Options options;
  std::string output;
  int exitCode = 0;
};

// The arguments without the program name, as UTF-8.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace mapcheck
