#pragma once

#include <string>
#include <vector>

// What a program that takes UTF-8 names defines in its main.cpp in place of main. The entry
// point is host's (program_main_posix.cpp, program_main_win32.cpp): it hands over the arguments
// after the program name as UTF-8. On Windows they arrive as wide strings (wmain) and become the
// generalized UTF-8 of wtf8.h, so that the files open by exactly the names given.
int programMain(const std::vector<std::string>& arguments);

namespace host {

#ifdef _WIN32
// The wide arguments of wmain, without the program name.
std::vector<std::string> utf8Arguments(int argc, wchar_t* argv[]);
#endif

}  // namespace host
