#pragma once

#include <string>
#include <string_view>

#include "io_result.h"

namespace vmmsim {

// Writes the plot's SVG, as it is, to the file by its UTF-8 name, created or emptied: openFailed
// when it cannot be created, writeFailed when not every byte arrived.
bool writePlotFile(const std::string& name, std::string_view svg, host::IoResult* error);

}  // namespace vmmsim
