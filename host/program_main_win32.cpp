/*
 * Starts the program on Windows: wmain turns each wide argument into generalized UTF-8 and returns
 * what programMain gives.
 */
#include "program_main.h"
#include "wtf8.h"

namespace host {

std::vector<std::string> utf8Arguments(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view wide(argv[i]);
    // On Windows wchar_t has 16 bits like char16_t, so each unit carries over unchanged.
    arguments.push_back(wtf8FromUtf16(std::u16string(wide.begin(), wide.end())));
  }
  return arguments;
}

}  // namespace host

int wmain(int argc, wchar_t* argv[]) { return programMain(host::utf8Arguments(argc, argv)); }
