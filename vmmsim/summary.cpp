/*
 * Turns a run's collected figures into its closing text; the minimum, mean and maximum need a
 * completed cycle, and the checks part depends on checksHeld being set, so a count of 0 still
 * prints.
 */
#include "summary.h"

#include <cstdio>

#include "vmmsim/messages.h"

namespace vmmsim {

std::string summaryText(const Summary& summary) {
  const InstructionStatistics& s = summary.instructions;
  std::string text = msg::cyclesRun(s.cycles());
  if (s.cycles() == 0) {
    text += msg::kNoCycleCompleted;
  } else {
    char mean[64];
    std::snprintf(mean, sizeof mean, "%.1f", s.mean());
    text += msg::instructionsPerCycle(s.minimum(), mean, s.maximum(), s.maximumCycle());
  }
  text += msg::stackUse(summary.stackUse, summary.stackSize);
  if (summary.checksHeld) text += msg::checks(*summary.checksHeld, summary.checksFailed);
  return text;
}

}  // namespace vmmsim
