#pragma once

#include "console.h"
#include "vmmsim/command_line.h"

namespace vmmsim {

// Loads the program and its image, reads the stimulus and expectations, runs the cycles and
// reports: the trace, mismatches, a fault, the summary and the plot. Returns the exit code: 0
// when the run completed and every check held, 1 otherwise, 2 for a usage error found late
// (an output path that names an input). The messages go to standard output, or to standard error
// when the trace takes standard output; usage errors to standard output, and the progress line on
// a terminal to standard error.
int runSimulation(const Options& options, host::Output& standardOutput,
                  host::Output& standardError);

}  // namespace vmmsim
