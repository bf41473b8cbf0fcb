#include <sys/stat.h>
#include <windows.h>

#include "native_file.h"

namespace host {

File openFile(const NativePath& path, FileMode mode) {
  switch (mode) {
    case FileMode::readBinary:
      return File(_wfopen(path.c_str(), L"rb"));
    case FileMode::readText:
      return File(_wfopen(path.c_str(), L"rt"));
    case FileMode::createReadWriteBinary:
      return File(_wfopen(path.c_str(), L"w+b"));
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

namespace {

// The console shows the bytes it is given in its output code page, and a redirected output is
// read back the same way (type, more). Without any console, the OEM code page is what one would
// start with.
UINT consoleCodePage() {
  const UINT codePage = GetConsoleOutputCP();
  return codePage != 0 ? codePage : GetOEMCP();
}

std::string encode(const std::wstring& text, UINT codePage, DWORD flags) {
  const int wideLength = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), wideLength, bytes.data(), length, nullptr,
                      nullptr);
  return bytes;
}

}  // namespace

// A character the code page lacks shows as "?" rather than as a look-alike, which could name
// another file. UTF-8 and a few other code pages take no flags, and have no such gaps anyway.
std::string printableName(const NativePath& path) {
  if (path.empty()) return std::string();
  const UINT codePage = consoleCodePage();
  std::string bytes = encode(path, codePage, WC_NO_BEST_FIT_CHARS);
  return bytes.empty() ? encode(path, codePage, 0) : bytes;
}

}  // namespace host
