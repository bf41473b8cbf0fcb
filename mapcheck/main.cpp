#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "host_arguments.h"
#include "run.h"

// The only place that sees the command line; on Windows the arguments arrive as wide strings and
// go on as UTF-8.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
  const std::vector<std::string> arguments = host::utf8Arguments(argc, argv);
#else
int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
  host::Output out(stdout);
  return mapcheck::runMapcheck(arguments, out);
}
