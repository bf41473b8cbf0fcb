/*
 * Picks the mode by the number of arguments alone: two stamp a version, three run the generator,
 * and any other number prints the banner and usage and returns 1.
 */
#include <cstdio>

#include "bindscan/messages.h"
#include "console.h"
#include "generator.h"
#include "version_stamp.h"

int main(int argc, char* argv[]) {
  host::Output output(stdout);
  switch (argc - 1) {
    case 2:
      return bindscan::stampVersion(output, argv[1], argv[2]);
    case 3:
      return bindscan::runGenerator(output, argv[1], argv[2], argv[3]);
    default:
      output.print(bindscan::message::kBanner);
      output.print(bindscan::message::kUsage);
      return 1;
  }
}
