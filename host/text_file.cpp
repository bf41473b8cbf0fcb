/*
 * Opens a text stream once directories are ruled out.
 */
#include "text_file.h"

#include "file_name.h"

namespace host {

bool openTextFile(const std::string& name, std::ifstream* stream, IoResult* error) {
  // Comes first because on some hosts a directory opens as a stream and fails only when read.
  if (isDirectory(name)) {
    *error = IoResult::readFailed;
    return false;
  }
  stream->open(filesystemPath(name));
  if (!stream->is_open()) {
    *error = IoResult::openFailed;
    return false;
  }
  return true;
}

}  // namespace host
