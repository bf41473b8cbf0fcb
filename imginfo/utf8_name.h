#pragma once

#include <string>

#include "native_file.h"

namespace imginfo {

using host::NativePath;

// A file name as UTF-8, for the JSON listing: on Windows the wide name converted (a lone surrogate
// becomes U+FFFD), elsewhere the bytes as given. Whatever is still not UTF-8 is the JSON writer's
// to escape.
std::string utf8Name(const NativePath& path);

}  // namespace imginfo
