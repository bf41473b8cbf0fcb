/*
 * Writes drop their results; flush finds earlier failures in the stream's error flag.
 */
#include "console.h"

namespace host {

void Output::print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream_); }

void Output::printLine(std::string_view text) {
  print(text);
  std::fputc('\n', stream_);
  std::fflush(stream_);
}

bool Output::flush() { return std::fflush(stream_) == 0 && std::ferror(stream_) == 0; }

}  // namespace host
