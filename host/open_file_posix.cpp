/*
 * Opens files through stdio with a mode string picked per FileMode, and takes sizes from fstat on
 * the open stream.
 */
#include <sys/stat.h>

#include "open_file.h"

namespace host {

namespace {

const char* modeText(FileMode mode) {
  switch (mode) {
    case FileMode::readBinary:
      return "rb";
    case FileMode::readText:
      return "r";
    case FileMode::createWriteBinary:
      return "wb";
    case FileMode::createReadWriteBinary:
      break;
  }
  return "w+b";
}

}  // namespace

bool openFile(const std::string& name, FileMode mode, File* file) {
  // The new file is opened first, then reset closes any earlier one; a failed open leaves *file
  // empty.
  file->reset(std::fopen(name.c_str(), modeText(mode)));
  return *file != nullptr;
}

std::optional<std::uint64_t> regularFileSize(std::FILE* file) {
  struct stat info {};
  if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace host
