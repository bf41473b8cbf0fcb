#pragma once

#include <string>

#include "io_result.h"

namespace bindscan {

// Reads a text file line by line, as the scan reads the source, and ends every line with a
// newline, the last one included.
host::IoResult readTextLines(const std::string& path, std::string* text);

// Creates or empties the file and writes the text in text mode; a failed write, flush or close
// counts as a failure.
host::IoResult writeTextFile(const std::string& path, const std::string& text);

}  // namespace bindscan
