#include "console.h"

#include <cstdio>

namespace host {

void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool flushOutput() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0; }

void printLine(std::string_view text) {
  print(text);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace host
