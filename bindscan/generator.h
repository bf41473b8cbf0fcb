#pragma once

#include <string>

namespace bindscan {

// The generator mode: banner, scan, declaration files, mapping list. Prints its progress and
// every fault; returns the exit code.
int runGenerator(const std::string& environmentDirectory, const std::string& sourceFile,
                 const std::string& sourceDirectory);

}  // namespace bindscan
