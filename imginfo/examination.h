#pragma once

#include "console.h"
#include "imginfo/command_line.h"

namespace imginfo {

// Prints the usage text, for a command line without one or two names.
void printUsage(host::Output& out);

// Print the answers to --help and --version.
void printHelp(host::Output& out);
void printVersion(host::Output& out);

// One whole imginfo run: lists the image, checks it and, given a mapping list, compares the two,
// in the format asked for. Prints every problem it finds to out; returns the exit code, 0 when
// there was none and 1 otherwise, also when a file cannot be opened or read (a line of text in
// either format). A file that is no packed image is not compared with the mapping list.
int examineImage(const CommandLine& commandLine, host::Output& out);

}  // namespace imginfo
