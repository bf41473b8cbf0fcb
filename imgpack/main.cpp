#include <cstdio>

#include "console.h"
#include "packer.h"
#include "program_main.h"

// The only place that sees the command line: the names as UTF-8, on Windows from the wide ones
// they were given, by which the files open (host/).
int programMain(const std::vector<std::string>& arguments) {
  host::Output output(stdout);
  if (arguments.size() != 3) {
    imgpack::printUsage(output);
    return 1;
  }
  return imgpack::packImage(output, arguments[0], arguments[1], arguments[2]);
}
