/*
 * Reads a file piece by piece into a vector, testing the size limit between full pieces.
 */
#include "whole_file.h"

#include <cstdio>

#include "open_file.h"

namespace host {

bool readWholeFile(const std::string& name, std::uint64_t limit, std::vector<unsigned char>* bytes,
                   WholeFileError* error) {
  File file;
  if (!openFile(name, FileMode::readBinary, &file)) {
    *error = WholeFileError::openFailed;
    return false;
  }
  unsigned char buffer[65536];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    // Appends, so bytes the vector already held stay and count against the limit.
    bytes->insert(bytes->end(), buffer, buffer + got);
    // A short piece means the end or an error, told apart after the loop; it skips the limit test.
    if (got < sizeof buffer) break;
    if (bytes->size() > limit) {
      *error = WholeFileError::tooLarge;
      return false;
    }
  }
  if (std::ferror(file.get()) != 0) {
    *error = WholeFileError::readFailed;
    return false;
  }
  return true;
}

}  // namespace host
