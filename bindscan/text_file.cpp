#include "text_file.h"

#include <fstream>

#include "statement/line_reader.h"

namespace bindscan {

host::IoResult readTextLines(const std::string& path, std::string* text) {
  std::ifstream in(path);
  if (!in.is_open()) return host::IoResult::openFailed;
  statement::LineReader reader(in);
  std::string_view line;
  statement::LineRead read = statement::LineRead::end;
  while ((read = reader.next(&line)) == statement::LineRead::line) {
    *text += line;
    *text += '\n';
  }
  if (read == statement::LineRead::outOfMemory) return host::IoResult::outOfMemory;
  return reader.hadReadError() ? host::IoResult::readFailed : host::IoResult::ok;
}

host::IoResult writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out.is_open()) return host::IoResult::openFailed;
  out << text;
  out.flush();
  out.close();
  return out.fail() ? host::IoResult::writeFailed : host::IoResult::ok;
}

}  // namespace bindscan
