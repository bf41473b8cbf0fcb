#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "coverage_counter.h"
#include "user_code.h"

namespace vmmsim {

// The coverage of one source file of the user's.
struct FileCoverage {
  struct Function {
    std::string name;
    int line = 0;
    std::uint64_t count = 0;  // of calls: runs of its first instruction
  };
  // A conditional branch instruction: its ways, none when the instruction never ran.
  struct Branch {
    int line = 0;
    unsigned block = 0;  // which conditional branch of its line, from 0 in address order
    std::optional<std::uint64_t> taken;
    std::optional<std::uint64_t> notTaken;
  };
  std::string name;
  // Every line that has code, with how often its most often run instruction ran: per block where
  // a block is one line, per instruction where it spans several.
  std::map<int, std::uint64_t> lines;
  std::vector<Function> functions;  // by line
  std::vector<Branch> branches;     // by line, then block
};

struct CoverageReport {
  std::vector<FileCoverage> files;  // by name
};

// The counts of a run given to the lines, functions and branches of the user's sources.
CoverageReport coverageReport(const UserCode& code, const CoverageCounts& counts);

}  // namespace vmmsim
