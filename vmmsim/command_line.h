#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vmmsim {

struct Options {
  std::string program;  // the ELF file
  std::string image;    // the packed image
  std::string stimulus;
  std::string expect;
  std::string trace;  // "-" for standard output
  std::string eds;
  std::string plot;
  std::vector<std::string> plotVariables;  // empty for all
  std::optional<std::uint64_t> cycles;
  std::uint64_t every = 1;
  std::uint64_t budget = 1000000;
  std::uint32_t stack = 8192;
  unsigned nodeId = 1;
  bool json = false;
};

// Either the options of a run, or what to print and the exit code to end with: the usage text or
// the version (0), or a usage error (2).
struct CommandLine {
  bool run = false;
  Options options;
  std::string output;
  int exitCode = 0;
};

// The arguments without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace vmmsim
