#include <iostream>

#include "generator.h"
#include "messages.h"
#include "version_stamp.h"

int main(int argc, char* argv[]) {
  switch (argc - 1) {
    case 2:
      return stampVersion(argv[1], argv[2]);
    case 3:
      return runGenerator(argv[1], argv[2], argv[3]);
    default:
      std::cout << msg::kBanner << msg::kUsage;
      return 1;
  }
}
