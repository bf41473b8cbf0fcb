#pragma once

#include <chrono>
#include <cstdint>

#include "console.h"
#include "cycle_observer.h"

namespace vmmsim {

// A progress line on a terminal for runs longer than about a second, overwritten in place and
// cleared at the end of the run; nothing where the output is not a terminal.
class ProgressLine : public CycleObserver {
 public:
  ProgressLine(host::Output& out, std::uint64_t cycles);

  LoopAction beforeCycle(std::uint64_t cycle, CycleInputs& inputs) override;
  void endRun(const RunEnd& end) override;

 private:
  host::Output& out_;
  std::uint64_t cycles_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace vmmsim
