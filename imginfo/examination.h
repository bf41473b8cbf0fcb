#pragma once

#include "imginfo/command_line.h"
#include "native_file.h"

namespace imginfo {

// Prints the usage text, for a command line without one or two names.
void printUsage();

// Print the answers to --help and --version.
void printHelp();
void printVersion();

// One whole imginfo run: lists the image, checks it and, given a mapping list, compares the two,
// in the format asked for. Prints every problem it finds; returns the exit code, 0 when there was
// none and 1 otherwise, also when a file cannot be opened or read (a line of text in either
// format). A file that is no packed image is not compared with the mapping list.
int examineImage(const CommandLine& commandLine);

}  // namespace imginfo
