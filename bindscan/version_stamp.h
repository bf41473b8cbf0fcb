#pragma once

#include <string>

#include "console.h"

namespace bindscan {

// The version mode: writes the version digit's value as the VMM version byte of the .usr file.
// Prints its one line to output; returns the exit code.
int stampVersion(host::Output& output, const std::string& usrFile,
                 const std::string& versionArgument);

}  // namespace bindscan
