#pragma once

#include <fstream>
#include <istream>
#include <ostream>
#include <string>

#include "direction.h"

// Reads every line of the source, trims it, hands candidate lines to the statement check and
// writes the build copy. Returns the error flag: true when any fault was printed.
bool scanLines(std::istream& source, const std::string& sourceName, std::ostream& buildCopy,
               Accumulators& accumulators);

// The whole scan phase: scans, closes both files, and prints the abort line when any fault was
// found, a failed write of the build copy included. Returns whether the run may go on.
bool runScan(std::ifstream& source, const std::string& sourceName, std::ofstream& buildCopy,
             const std::string& buildCopyPath, Accumulators& accumulators);
