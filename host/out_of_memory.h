#pragma once

#include <new>
#include <string_view>

#include "console.h"

namespace host {

// Runs a whole run of a program and gives its exit code. An allocation that fails anywhere in it
// ends the run at once: the text goes out as it is, and the exit code is 1. What was printed and
// written before stays.
template <typename Run>
int runCatchingOutOfMemory(Output& output, std::string_view text, Run run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    output.print(text);
    output.flush();
    return 1;
  }
}

}  // namespace host
