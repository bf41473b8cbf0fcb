#pragma once

#include <string>
#include <vector>

namespace host {

#ifdef _WIN32
// The wide arguments of wmain, without the program name, as UTF-8.
std::vector<std::string> utf8Arguments(int argc, wchar_t* argv[]);
#endif

}  // namespace host
