#pragma once

#include <string>

// Writes the version digit's value as the byte at offset 5 of the .usr file. Returns the exit code.
int stampVersion(const std::string& usrFile, const std::string& versionArgument);
