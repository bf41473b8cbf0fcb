#pragma once

#include <string>

#include "native_file.h"

namespace host {

// A name as UTF-8, the form every program works with inside: on Windows the wide name converted
// (a lone surrogate becomes U+FFFD), elsewhere the bytes as given.
std::string utf8Name(const NativePath& path);

}  // namespace host
