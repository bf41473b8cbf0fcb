#pragma once

#include <string>
#include <vector>

namespace imginfo {

enum class HelpRequest { none, help, version };

// "--help" or "--version" as the only argument. Anywhere else they are names, so an image
// called so is still listed, as "./--help" or next to a mapping list.
HelpRequest helpRequest(const std::vector<std::string>& arguments);

}  // namespace imginfo
