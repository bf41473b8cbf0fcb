#pragma once

#include <fstream>
#include <string>

#include "io_result.h"

namespace host {

// Opens a source by its UTF-8 name (file_name.h) in text mode, as bindscan reads it. False with
// openFailed, or readFailed for a directory, which cannot be read on any host.
bool openTextFile(const std::string& name, std::ifstream* stream, IoResult* error);

}  // namespace host
