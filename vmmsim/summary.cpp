/*
 * Renders a Summary as newline-ended text, built up in one string from the statistics, the stack
 * figures and the check counts.
 */
#include "summary.h"

#include <cstdio>

namespace vmmsim {

std::string summaryText(const Summary& summary) {
  const InstructionStatistics& s = summary.instructions;
  std::string text = "cycles run: " + std::to_string(s.cycles()) + "\n";
  // With no completed cycle the minimum, maximum and its cycle are still their initial zeros, so
  // words replace figures that would look measured.
  if (s.cycles() == 0) {
    text += "instructions per cycle: none, no cycle completed\n";
  } else {
    char mean[64];
    std::snprintf(mean, sizeof mean, "%.1f", s.mean());
    text += "instructions per cycle: min " + std::to_string(s.minimum()) + ", mean " + mean +
            ", max " + std::to_string(s.maximum()) + " (cycle " + std::to_string(s.maximumCycle()) +
            ")\n";
  }
  text += "stack use: " + std::to_string(summary.stackUse) + " of " +
          std::to_string(summary.stackSize) + " bytes\n";
  // An empty optional omits the line; a held count of zero still prints it.
  if (summary.checksHeld) {
    text += "checks: " + std::to_string(*summary.checksHeld) + " held";
    if (summary.checksFailed > 0) text += ", " + std::to_string(summary.checksFailed) + " failed";
    text += "\n";
  }
  return text;
}

}  // namespace vmmsim
