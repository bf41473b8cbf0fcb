#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class WholeFileError { openFailed, readFailed, tooLarge };

// Reads a whole file by its UTF-8 name (file_name.h) into memory. It is read in 64 KiB pieces,
// and one found past limit bytes after a piece is refused there, so that a device or a huge file
// named by mistake cannot exhaust memory.
bool readWholeFile(const std::string& name, std::uint64_t limit, std::vector<unsigned char>* bytes,
                   WholeFileError* error);

}  // namespace host
