#include <iostream>

#include "program_main.h"
#include "run.h"

// The arguments arrive as UTF-8, on Windows from the wide ones (host/).
int programMain(const std::vector<std::string>& arguments) {
  return mapcheck::runMapcheck(arguments, std::cout);
}
