#pragma once

#include <string>

namespace sourcecopy {

// UTF-8 names, as host/ opens them.
struct BuildSourcePaths {
  std::string buildCopy;  // bindscan's build.cpp
  std::string source;     // the user's source that bindscan read
  std::string output;     // the file the compiler builds
};

// Reads both files and writes the output; on failure, the message that says which file failed.
bool writeBuildSource(const BuildSourcePaths& paths, std::string* error);

}  // namespace sourcecopy
