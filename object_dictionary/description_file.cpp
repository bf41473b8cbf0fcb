#include "description_file.h"

#include <cstdio>
#include <new>
#include <vector>

#include "file_name.h"
#include "open_file.h"

namespace od {

namespace {

// error is written on failure alone and must not be null; after a success it keeps its old value.
bool fail(DescriptionReadError reason, DescriptionReadError* error) {
  *error = reason;
  return false;
}

}  // namespace

bool readDescriptionFile(const std::string& name, const std::string& fileName,
                         ObjectDictionary* dictionary, Diagnostics* findings,
                         DescriptionReadError* error) {
  // Asked before the open, because hosts differ on whether a directory can be opened at all; this
  // way the reason is the same everywhere.
  if (host::isDirectory(name)) return fail(DescriptionReadError::readFailed, error);
  host::File file;
  if (!host::openFile(name, host::FileMode::readBinary, &file)) {
    return fail(DescriptionReadError::openFailed, error);
  }
  const std::optional<std::uint64_t> size = host::regularFileSize(file.get());
  if (size && *size > kDescriptionSizeLimit) return fail(DescriptionReadError::tooLarge, error);
  try {
    DictionaryReader reader(fileName);
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    while (true) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
      total += got;
      // Counted before the piece is fed, so the reader never gets bytes past the limit. Exactly 64
      // MiB still passes.
      if (total > kDescriptionSizeLimit) return fail(DescriptionReadError::tooLarge, error);
      reader.feed(std::string_view(buffer.data(), got));
      // fread returns a short count only at the end or on an error. A file of exactly 65536 bytes
      // takes a second round that reads 0.
      if (got < buffer.size()) break;
    }
    // Has to precede finish, so that a file cut short by a read error does not replace
    // *dictionary.
    if (std::ferror(file.get())) return fail(DescriptionReadError::readFailed, error);
    *dictionary = reader.finish(findings);
  } catch (const std::bad_alloc&) {
    return fail(DescriptionReadError::outOfMemory, error);
  }
  return true;
}

}  // namespace od
