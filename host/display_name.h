#pragma once

#include <string>

namespace host {

// A file name (UTF-8) as the gcc and msvc formats print it: control bytes and bytes that are not
// UTF-8 as \xNN, so that no name can end a line or forge one; then as printableName prints it.
std::string displayName(const std::string& name);

}  // namespace host
