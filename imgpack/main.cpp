#include <cstdio>

#include "console.h"
#include "native_main.h"
#include "packer.h"

// The only place that sees the command line.
HOST_NATIVE_MAIN(argc, argv) {
  host::Output output(stdout);
  if (argc != 4) {
    imgpack::printUsage(output);
    return 1;
  }
  return imgpack::packImage(output, argv[1], argv[2], argv[3]);
}
