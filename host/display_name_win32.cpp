#include <windows.h>

#include "display_name.h"
#include "native_file.h"
#include "text/escape.h"

namespace host {

// Escaped first, while the name is still UTF-8; the escapes are ASCII in every code page.
std::string displayName(const std::string& name) {
  const std::string escaped = text::escapeBytes(name);
  const int size = static_cast<int>(escaped.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, escaped.data(), size, nullptr, 0);
  if (length <= 0) return escaped;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, escaped.data(), size, wide.data(), length);
  return printableName(wide);
}

}  // namespace host
