#pragma once

#include <string>
#include <vector>

#include "console.h"

namespace mapcheck {

// The whole program: parses the arguments (UTF-8, without the program name), checks every
// source, prints the diagnostics and returns the exit code: 0 without errors, 1 with errors (or
// warnings under --werror), 2 for a usage error, a file that cannot be opened or read, or output
// that cannot be written.
int runMapcheck(const std::vector<std::string>& arguments, host::Output& out);

}  // namespace mapcheck
