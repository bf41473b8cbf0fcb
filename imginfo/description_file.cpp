/*
 * Loads a file into a string in 64 KiB pieces, testing the size limit up front where the size is
 * known and again after each piece, so that an endless or growing file stops too.
 */
#include "description_file.h"

#include <cstdio>
#include <new>

namespace imginfo {

DescriptionRead readDescriptionFile(const host::NativePath& path, std::string* content) {
  const host::File file = host::openFile(path, host::FileMode::readBinary);
  if (!file) return DescriptionRead::openFailed;
  const std::optional<std::uint64_t> size = host::regularFileSize(file.get());
  if (size && *size > kDescriptionSizeLimit) return DescriptionRead::tooLarge;
  try {
    content->clear();
    char buffer[65536];
    while (true) {
      const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
      content->append(buffer, got);
      if (content->size() > kDescriptionSizeLimit) return DescriptionRead::tooLarge;
      // A short piece means end of file or a read error; ferror below tells them apart.
      if (got < sizeof buffer) break;
    }
  } catch (const std::bad_alloc&) {
    return DescriptionRead::outOfMemory;
  }
  return std::ferror(file.get()) ? DescriptionRead::readFailed : DescriptionRead::ok;
}

}  // namespace imginfo
