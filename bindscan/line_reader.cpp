#include "line_reader.h"

namespace bindscan {

bool LineReader::next(std::string& line) {
  if (readError_ || in_.eof()) return false;
  std::getline(in_, line);
  // A stream that failed without reaching the end (a directory, an I/O error) would never reach
  // it: end here instead of reading on.
  if (in_.bad() || (in_.fail() && !in_.eof())) readError_ = true;
  return true;
}

}  // namespace bindscan
