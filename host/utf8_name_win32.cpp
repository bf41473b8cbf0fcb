/*
 * Converts a wide name in two passes, one to measure and one to write.
 */
#include <windows.h>

#include "utf8_name.h"

namespace host {

std::string utf8Name(const NativePath& path) {
  // WideCharToMultiByte fails on a length of 0, so the empty name is answered here.
  if (path.empty()) return std::string();
  const int wideLength = static_cast<int>(path.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, path.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(length), '\0');
  // With the length given explicitly, no terminating NUL is counted or written.
  WideCharToMultiByte(CP_UTF8, 0, path.data(), wideLength, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace host
