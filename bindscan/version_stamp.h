#pragma once

#include <string>

namespace bindscan {

// The version mode: writes the version digit's value as the VMM version byte of the .usr file.
// Prints its one line; returns the exit code.
int stampVersion(const std::string& usrFile, const std::string& versionArgument);

}  // namespace bindscan
