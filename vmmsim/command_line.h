#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_line/cli_parse.h"

namespace vmmsim {

// The longest run, for --cycles and for the count the files give.
inline constexpr std::uint64_t kMaxCycles = UINT64_MAX / 2;

struct Options {
  std::string program;  // the ELF file
  std::string image;    // the packed image
  std::string stimulus;
  std::string expect;
  std::string trace;  // "-" for standard output
  std::string eds;
  std::string plot;
  std::vector<std::string> plotVariables;  // empty for all
  std::chrono::seconds plotTimeout{60};
  std::vector<std::string> hexVariables;  // traced in hex
  std::vector<std::string> watch;         // static variables traced after the mapped ones
  bool listVariables = false;             // list what can be watched instead of a run
  std::string hostTwin;                   // the host build run beside the program
  std::string mapSource;                  // the source that names the variables' statements
  std::string coverage;                   // the lcov tracefile to write
  std::optional<std::uint64_t> cycles;
  std::uint64_t every = 1;
  std::uint64_t budget = 1000000;
  std::uint32_t stack = 8192;
  unsigned nodeId = 1;
  bool json = false;
  std::string plant;         // an FMI 2.0 Co-Simulation unit in a loop with the program
  std::string connect;       // its connections file
  double cycleTime = 0.001;  // seconds, the unit's step per cycle
  std::string gdb;           // [HOST:]PORT of the debugger's server; empty without one
  std::uint64_t gdbCycle = 0;
  bool gdbOnFault = false;
  bool gdbOnMismatch = false;
  std::uint64_t gdbHistory = 64;  // MiB of cycles' starts kept for going back
};

using CommandLine = command_line::CommandLine<Options>;

// The arguments without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace vmmsim
