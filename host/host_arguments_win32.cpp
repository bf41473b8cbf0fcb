/*
 * Converts the wide arguments one by one to UTF-8, skipping the program name at index 0.
 */
#include "host_arguments.h"
#include "utf8_name.h"

namespace host {

std::vector<std::string> utf8Arguments(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(utf8Name(argv[i]));
  return arguments;
}

}  // namespace host
