/*
 * Passes names through byte for byte, as POSIX file names are plain bytes.
 */
#include "file_name.h"

namespace host {

std::string printableName(const std::string& name) { return name; }

std::string nameText(const std::string& name) { return name; }

std::filesystem::path filesystemPath(const std::string& name) { return name; }

}  // namespace host
