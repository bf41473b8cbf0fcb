/*
 * Tests for a directory without throwing: a name whose status cannot be read counts as none.
 */
#include "file_name.h"

#include <system_error>

namespace host {

bool isDirectory(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_directory(filesystemPath(name), error);
}

}  // namespace host
