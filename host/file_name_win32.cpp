#include <windows.h>

#include "file_name.h"
#include "wtf8.h"

namespace host {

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

std::wstring wideName(const std::string& name) {
  const std::u16string units = utf16FromWtf8(name);
  return std::wstring(units.begin(), units.end());
}

// A character the code page lacks shows as "?" rather than as a look-alike, which could name
// another file. UTF-8 and a few other code pages take no flags, and have no such gaps anyway.
std::string printableName(const std::string& name) {
  if (name.empty()) return std::string();
  const std::wstring wide = wideName(name);
  const UINT codePage = consoleCodePage();
  std::string bytes = encode(wide, codePage, WC_NO_BEST_FIT_CHARS);
  return bytes.empty() ? encode(wide, codePage, 0) : bytes;
}

std::string nameText(const std::string& name) { return withoutSurrogates(name); }

std::filesystem::path filesystemPath(const std::string& name) { return wideName(name); }

}  // namespace host
