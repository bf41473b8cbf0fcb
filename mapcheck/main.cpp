#include <cstdio>

#include "console.h"
#include "program_main.h"
#include "run.h"

// The arguments arrive as UTF-8, on Windows from the wide ones (host/).
int programMain(const std::vector<std::string>& arguments) {
  host::Output out(stdout);
  return mapcheck::runMapcheck(arguments, out);
}
