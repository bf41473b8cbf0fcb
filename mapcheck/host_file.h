#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace mapcheck {

// Files are named in UTF-8 on every host; on Windows the name is turned back into the wide
// characters the user gave (host_arguments_win32.cpp makes UTF-8 of them).

enum class ReadOutcome { read, cannotOpen, cannotRead, tooLarge };

// Opens a source in text mode, as bindscan reads it. A directory cannot be read, on every host.
ReadOutcome openTextFile(const std::string& name, std::ifstream* stream);

}  // namespace mapcheck
