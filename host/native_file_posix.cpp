/*
 * Opens files through the C library and prints names byte for byte.
 */
#include "native_file.h"

namespace host {

File openFile(const NativePath& path, FileMode mode) {
  switch (mode) {
    case FileMode::readBinary:
      return File(std::fopen(path.c_str(), "rb"));
    case FileMode::readText:
      return File(std::fopen(path.c_str(), "r"));
    case FileMode::createReadWriteBinary:
      return File(std::fopen(path.c_str(), "w+b"));
  }
  // Reached only by a value outside the enumerators; the empty File reads as a failed open.
  return File();
}

std::string printableName(const NativePath& path) { return path; }

}  // namespace host
