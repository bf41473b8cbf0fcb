#include <sys/stat.h>

#include "open_file.h"

namespace host {

File openFile(const std::string& name, FileMode mode) {
  switch (mode) {
    case FileMode::readBinary:
      return File(std::fopen(name.c_str(), "rb"));
    case FileMode::readText:
      return File(std::fopen(name.c_str(), "r"));
    case FileMode::createReadWriteBinary:
      return File(std::fopen(name.c_str(), "w+b"));
  }
  return File();
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
  struct stat info {};
  if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace host
