/*
 * Converts the wide arguments to UTF-8 and leaves out argv[0]. Each takes two calls, one for the
 * size and one for the bytes.
 */
#include <windows.h>

#include "host_arguments.h"

namespace mapcheck {

std::vector<std::string> utf8Arguments(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::wstring wide(argv[i]);
    const int wideLength = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // An empty argument has length 0 and stays in the list as an empty string.
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, bytes.data(), length, nullptr,
                          nullptr);
    }
    arguments.push_back(std::move(bytes));
  }
  return arguments;
}

}  // namespace mapcheck
