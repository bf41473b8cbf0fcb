#pragma once

#include <string>

#include "native_file.h"

namespace sourcecopy {

// The source's name as the #line directive gives it to the compiler: the path as passed, in
// UTF-8 on Windows, where paths arrive as wide strings.
std::string lineName(const host::NativePath& path);

}  // namespace sourcecopy
