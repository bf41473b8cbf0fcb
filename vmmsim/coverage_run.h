#pragma once

#include <string>

#include "coverage_counter.h"
#include "cycle_loop.h"
#include "elf_program.h"
#include "io_result.h"
#include "user_code.h"

namespace vmmsim {

// The coverage of a run, for --coverage: the user's code read before the run, the blocks counted
// while it runs, the tracefile written after it.
class CoverageRun {
 public:
  // Reads the user's code and has the loop count its blocks. False with the error as a whole
  // line that names the program as `programName`.
  bool start(const ElfProgram& program, const std::string& programName, CycleLoop& loop,
             std::string* error);

  // The lcov tracefile of the blocks counted so far.
  std::string tracefile() const;

  // Writes it to the file.
  bool write(const std::string& name, host::IoResult* error) const;

 private:
  const ElfProgram* program_ = nullptr;
  UserCode code_;
  CoverageCounter counter_;
};

}  // namespace vmmsim
