/*
 * Opens files by the bytes of the name as given, with one fopen mode string per FileMode.
 */
#include "host_file.h"

std::FILE* openFile(const NativePath& path, FileMode mode) {
  switch (mode) {
    case FileMode::readBinary:
      return std::fopen(path.c_str(), "rb");
    case FileMode::readText:
      return std::fopen(path.c_str(), "r");
    case FileMode::createReadWriteBinary:
      return std::fopen(path.c_str(), "w+b");
  }
  // Reached only when mode holds none of the enumerators.
  return nullptr;
}

std::string printableName(const NativePath& path) { return path; }
