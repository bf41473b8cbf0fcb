#include "text_file.h"

#include <fstream>

bool LineReader::next(std::string& line) {
  if (readError_ || in_.eof()) return false;
  std::getline(in_, line);
  // A stream that failed without reaching the end (a directory, an I/O error) would never reach
  // it: end here instead of reading on.
  if (in_.bad() || (in_.fail() && !in_.eof())) readError_ = true;
  return true;
}

WriteResult writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out.is_open()) return WriteResult::openFailed;
  out << text;
  out.flush();
  out.close();
  return out.fail() ? WriteResult::writeFailed : WriteResult::written;
}
