#include "bindscan/messages.h"
#include "console.h"
#include "generator.h"
#include "version_stamp.h"

int main(int argc, char* argv[]) {
  switch (argc - 1) {
    case 2:
      return bindscan::stampVersion(argv[1], argv[2]);
    case 3:
      return bindscan::runGenerator(argv[1], argv[2], argv[3]);
    default:
      host::print(bindscan::message::kBanner);
      host::print(bindscan::message::kUsage);
      return 1;
  }
}
