/*
 * Opens files by wide name through the C runtime, with a mode string picked per FileMode, and
 * sizes them with 64-bit fields.
 */
#include <sys/stat.h>

#include "file_name.h"
#include "open_file.h"

namespace host {

namespace {

const wchar_t* modeText(FileMode mode) {
  switch (mode) {
    case FileMode::readBinary:
      return L"rb";
    case FileMode::readText:
      // The t asks for newline translation whatever the runtime's default mode is.
      return L"rt";
    case FileMode::createWriteBinary:
      return L"wb";
    case FileMode::createReadWriteBinary:
      break;
  }
  return L"w+b";
}

}  // namespace

bool openFile(const std::string& name, FileMode mode, File* file) {
  file->reset(_wfopen(wideName(name).c_str(), modeText(mode)));
  return *file != nullptr;
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
  struct _stat64 info {};
  // The mask leaves just the file type bits to compare.
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace host
