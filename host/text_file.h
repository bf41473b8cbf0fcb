#pragma once

#include <fstream>
#include <string>

#include "io_result.h"
#include "native_file.h"

namespace host {

// Files named in UTF-8, the form the programs work with inside; on Windows the name is turned
// back into the wide characters the user gave (host_arguments_win32.cpp makes UTF-8 of them).

// The name of a file as the host opens it: the UTF-8 bytes here, wide characters on Windows.
NativePath nativePathOf(const std::string& name);

// Opens a source in text mode, as bindscan reads it: ok, openFailed, or readFailed for a
// directory, which cannot be read on any host.
IoResult openTextFile(const std::string& name, std::ifstream* stream);

}  // namespace host
