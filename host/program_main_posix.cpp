#include "program_main.h"

// The names are the bytes as given.
int main(int argc, char* argv[]) {
  return programMain(std::vector<std::string>(argv + 1, argv + argc));
}
