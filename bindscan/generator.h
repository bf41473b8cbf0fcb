#pragma once

#include <string>

#include "console.h"

namespace bindscan {

// The generator mode: banner, scan, declaration files, mapping list. Prints its progress and
// every fault to output; returns the exit code.
int runGenerator(host::Output& output, const std::string& environmentDirectory,
                 const std::string& sourceFile, const std::string& sourceDirectory);

}  // namespace bindscan
