#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace host {

enum class FileMode {
  readBinary,             // the program binary, the packed image read back
  readText,               // the mapping list; CR LF reads as one newline where the host has them
  createReadWriteBinary,  // the packed image: created, or emptied if it exists
  createWriteBinary,      // vmmsim's trace and plot: created, or emptied if it exists
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// An open file, closed when it goes out of scope.
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file by its UTF-8 name (file_name.h); on Windows by the wide name it stands for, so
// that any name works. False when it cannot be opened, the one way this fails.
bool openFile(const std::string& name, FileMode mode, File* file);

// The size of an open regular file, from the file system; nothing for any other kind of file (a
// device, a FIFO), whose size is unknown until it has been read to its end, if it has one.
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

}  // namespace host
