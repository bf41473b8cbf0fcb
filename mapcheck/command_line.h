#pragma once

#include <string>
#include <vector>

#include "command_line/cli_parse.h"
#include "output_format.h"

namespace mapcheck {

struct Options {
  std::string edsFile;  // empty without --eds
  OutputFormat format = OutputFormat::gcc;
  bool warningsAreErrors = false;
  std::vector<std::string> sources;
};

using CommandLine = command_line::CommandLine<Options>;

// The arguments without the program name, as UTF-8.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace mapcheck
