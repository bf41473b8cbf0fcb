#pragma once

#include <cstdio>
#include <string>

// Everything in which imgpack differs between hosts: the string type of the names it is given, how
// a file is opened by such a name, and how a name is printed. On Windows the names come as wide
// strings and the files are opened by them unchanged (host_file_win32.cpp); elsewhere they are the
// narrow arguments as given (host_file_posix.cpp).
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

enum class FileMode {
  readBinary,               // the program binary
  readText,                 // the mapping list; CR LF reads as one newline where the host has them
  createReadWriteBinary,    // the packed image: created, or emptied if it exists
};

// Opens the file; nullptr when it cannot be opened.
std::FILE* openFile(const NativePath& path, FileMode mode);

// The name as it is printed in a message: the bytes as given.
std::string printableName(const NativePath& path);
