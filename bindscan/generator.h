#pragma once

#include <string>

// The generator mode: banner, scan, declaration files, mapping list. Returns the exit code.
int runGenerator(const std::string& environmentDirectory, const std::string& sourceFile,
                 const std::string& sourceDirectory);
