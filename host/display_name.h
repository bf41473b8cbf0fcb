#pragma once

#include <string>

namespace host {

// A file name (UTF-8) as the gcc and msvc formats print it: control bytes and bytes that are not
// UTF-8 as \xNN, so that no name can end a line or forge one. On Windows the name then goes into
// the console's code page, so that the console shows it (display_name_win32.cpp).
std::string displayName(const std::string& name);

}  // namespace host
