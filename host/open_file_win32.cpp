#include <sys/stat.h>

#include "file_name.h"
#include "open_file.h"

namespace host {

File openFile(const std::string& name, FileMode mode) {
  const std::wstring wide = wideName(name);
  switch (mode) {
    case FileMode::readBinary:
      return File(_wfopen(wide.c_str(), L"rb"));
    case FileMode::readText:
      return File(_wfopen(wide.c_str(), L"rt"));
    case FileMode::createReadWriteBinary:
      return File(_wfopen(wide.c_str(), L"w+b"));
  }
  return File();
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
  struct _stat64 info {};
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace host
