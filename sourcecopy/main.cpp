#include <cstdio>
#include <string>

#include "console.h"
#include "out_of_memory.h"
#include "program_main.h"
#include "source_copy_file.h"
#include "sourcecopy/messages.h"

// sourcecopy BUILD_COPY SOURCE OUTPUT; run by vmm_add_program() after each bindscan run.
int programMain(const std::vector<std::string>& arguments) {
  host::Output out(stdout);
  if (arguments.size() != 3) {
    out.printLine(sourcecopy::msg::kUsage);
    return 2;
  }
  // Both files are held in memory: a source too large for it ends the run with a message.
  return host::runCatchingOutOfMemory(out, sourcecopy::msg::kOutOfMemory, [&] {
    std::string error;
    if (!sourcecopy::writeBuildSource({arguments[0], arguments[1], arguments[2]}, &error)) {
      out.printLine(error);
      return 1;
    }
    return 0;
  });
}
