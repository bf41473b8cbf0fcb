#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace host {

// The names imgpack and imginfo are given, and how they open and print them. On Windows the names
// come as wide strings and the files are opened by them unchanged (native_file_win32.cpp), so
// that any name works; elsewhere they are the narrow arguments as given (native_file_posix.cpp).
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

enum class FileMode {
  readBinary,             // the program binary, the packed image read back
  readText,               // the mapping list; CR LF reads as one newline where the host has them
  createReadWriteBinary,  // the packed image: created, or emptied if it exists
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// An open file, closed when it goes out of scope.
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file; empty when it cannot be opened.
File openFile(const NativePath& path, FileMode mode);

// The size of an open regular file, from the file system; nothing for any other kind of file (a
// device, a FIFO), whose size is unknown until it has been read to its end, if it has one.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

// The name as it is printed in a message.
std::string printableName(const NativePath& path);

}  // namespace host
