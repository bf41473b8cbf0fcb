#pragma once

#include "vmmsim/command_line.h"

namespace vmmsim {

// Loads the program and its image, reads the stimulus and expectations, runs the cycles and
// reports: the trace, mismatches, a fault, the summary and the plot. Returns the exit code: 0
// when the run completed and every check held, 1 otherwise, 2 for a usage error found late
// (an output path that names an input).
int runSimulation(const Options& options);

}  // namespace vmmsim
