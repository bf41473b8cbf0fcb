#pragma once

#include <string>

#include "io_result.h"

namespace bindscan {

// Reads a text file line by line, as the scan reads the source, and ends every line with a
// newline, the last one included. False when the file could not be opened or read, or a line did
// not fit into memory; error tells which.
bool readTextLines(const std::string& path, std::string* text, host::IoResult* error);

// Creates or empties the file and writes the text in text mode. False when the file could not be
// opened, or a write, the flush or the close failed; error tells which.
bool writeTextFile(const std::string& path, const std::string& text, host::IoResult* error);

}  // namespace bindscan
