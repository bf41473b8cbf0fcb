#pragma once

#include <string>

#include "native_file.h"

namespace sourcecopy {

struct BuildSourcePaths {
  host::NativePath buildCopy;  // bindscan's build.cpp
  host::NativePath source;     // the user's source that bindscan read
  host::NativePath output;     // the file the compiler builds
};

// Reads both files and writes the output; on failure, the message that says which file failed.
bool writeBuildSource(const BuildSourcePaths& paths, std::string* error);

}  // namespace sourcecopy
