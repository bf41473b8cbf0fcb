/*
 * Rewrites a cycle count on a terminal while a run goes on: beforeCycle prints it, and endRun
 * clears it if one was shown. Neither steers the run.
 */
#include "progress_line.h"

#include "vmmsim/messages.h"

namespace vmmsim {

ProgressLine::ProgressLine(host::Output& out, std::uint64_t cycles)
    : out_(out),
      cycles_(cycles),
      enabled_(out.isTerminal()),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

LoopAction ProgressLine::beforeCycle(std::uint64_t cycle, CycleInputs&) {
  // The clock is asked only every 16,384 cycles, so that a cycle costs nothing here.
  if (!enabled_ || (cycle & 0x3FFF) != 0) return LoopAction::proceed;
  const auto now = std::chrono::steady_clock::now();
  // Both waits must be over: nothing in the first second, then at least 200 ms between two prints.
  if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
    return LoopAction::proceed;
  last_ = now;
  shown_ = true;
  out_.print(msg::progress(cycle, cycles_));
  out_.flush();
  return LoopAction::proceed;
}

void ProgressLine::endRun(const RunEnd&) {
  if (shown_) out_.print(msg::kProgressCleared);
  shown_ = false;
}

}  // namespace vmmsim
