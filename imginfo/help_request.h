#pragma once

#include <vector>

#include "native_file.h"

namespace imginfo {

enum class HelpRequest { none, help, version };

// "--help" or "--version" as the only argument. Anywhere else they are names, so an image
// called so is still listed, as "./--help" or next to a mapping list.
HelpRequest helpRequest(const std::vector<host::NativePath>& arguments);

}  // namespace imginfo
