/*
 * Moves whole texts between a file and a string; each failure goes through failWith, so error is
 * written only when the result is false.
 */
#include "text_file.h"

#include <fstream>

#include "statement/line_reader.h"

namespace bindscan {

namespace {

bool failWith(host::IoResult result, host::IoResult* error) {
  *error = result;
  return false;
}

}  // namespace

bool readTextLines(const std::string& path, std::string* text, host::IoResult* error) {
  std::ifstream in(path);
  if (!in.is_open()) return failWith(host::IoResult::openFailed, error);
  statement::LineReader reader(in);
  std::string_view line;
  statement::LineRead read = statement::LineRead::end;
  // Lines are appended to text without clearing it first, so those read before a failure stay in
  // it.
  while ((read = reader.next(&line)) == statement::LineRead::line) {
    *text += line;
    *text += '\n';
  }
  if (read == statement::LineRead::outOfMemory) {
    return failWith(host::IoResult::outOfMemory, error);
  }
  if (reader.hadReadError()) return failWith(host::IoResult::readFailed, error);
  return true;
}

bool writeTextFile(const std::string& path, const std::string& text, host::IoResult* error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out.is_open()) return failWith(host::IoResult::openFailed, error);
  out << text;
  out.flush();
  out.close();
  // A failed write, flush or close leaves its mark in the stream state, so one check after close
  // covers them all.
  if (out.fail()) return failWith(host::IoResult::writeFailed, error);
  return true;
}

}  // namespace bindscan
