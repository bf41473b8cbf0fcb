/*
 * Reads a binary file in 64 KiB blocks into the caller's vector and reports failure through an
 * error text.
 */
#include "whole_file.h"

#include <cstdio>

#include "vmmsim/messages.h"

namespace vmmsim {

bool readWholeFile(const std::string& path, std::size_t limit, const std::string& tooLarge,
                   std::vector<unsigned char>* bytes, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = msg::kCannotOpen;
    return false;
  }
  unsigned char buffer[65536];
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    // Earlier contents of bytes stay in front and count towards the limit; after a failure it may
    // hold a partial read.
    bytes->insert(bytes->end(), buffer, buffer + got);
    if (got < sizeof buffer) {
      // A short read means end of file or an error, and only ferror tells which.
      ok = std::ferror(file) == 0;
      break;
    }
    if (bytes->size() > limit) {
      std::fclose(file);
      *error = tooLarge;
      return false;
    }
  }
  std::fclose(file);
  if (!ok) *error = msg::kCannotRead;
  return ok;
}

}  // namespace vmmsim
