#pragma once

#include <string>

namespace host {

// The path of a file in a directory, composed the way the host joins them: the directory text as
// given, the host's separator, the name. Nothing is added, removed or normalised.
std::string pathInDirectory(const std::string& directory, const std::string& name);

}  // namespace host
