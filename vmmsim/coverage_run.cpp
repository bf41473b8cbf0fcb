/*
 * Ties one run's coverage together: start() reads the user's code and hands the counter to the
 * loop, and tracefile() turns the counts into lcov text.
 */
#include "coverage_run.h"

#include "coverage_report.h"
#include "lcov_writer.h"
#include "plot_file.h"
#include "vmmsim/messages.h"

namespace vmmsim {

bool CoverageRun::start(const ElfProgram& program, const std::string& programName, CycleLoop& loop,
                        std::string* error) {
  if (!counter_.usable()) {
    *error = msg::fileError(programName, msg::kCoverageDecoderUnusable);
    return false;
  }
  if (!readUserCode(program, &code_, error)) {
    *error = msg::fileError(programName, *error);
    return false;
  }
  // Set only once everything before has succeeded, since tracefile() takes null as not started.
  // The program is not copied and must outlive this object's use of it.
  program_ = &program;
  loop.countCoverage(&counter_);
  return true;
}

std::string CoverageRun::tracefile() const {
  if (program_ == nullptr) return std::string();
  return lcovTracefile(coverageReport(code_, counter_.counts(program_->binary, code_)));
}

bool CoverageRun::write(const std::string& name, host::IoResult* error) const {
  // A whole text written as the plot's SVG is.
  return writePlotFile(name, tracefile(), error);
}

}  // namespace vmmsim
