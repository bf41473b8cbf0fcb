#include "packer.h"
#include "program_main.h"

// The only place that sees the command line: the names as UTF-8, on Windows from the wide ones
// they were given, by which the files open (host/).
int programMain(const std::vector<std::string>& arguments) {
  if (arguments.size() != 3) {
    imgpack::printUsage();
    return 1;
  }
  return imgpack::packImage(arguments[0], arguments[1], arguments[2]);
}
