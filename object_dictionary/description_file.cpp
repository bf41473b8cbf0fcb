#include "description_file.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

namespace od {

DescriptionRead readDescriptionFile(const host::NativePath& path, const std::string& fileName,
                                    ObjectDictionary* dictionary, Diagnostics* findings) {
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::path(path), error)) {
    return DescriptionRead::readFailed;
  }
  const host::File file = host::openFile(path, host::FileMode::readBinary);
  if (!file) return DescriptionRead::openFailed;
  const std::optional<std::uint64_t> size = host::regularFileSize(file.get());
  if (size && *size > kDescriptionSizeLimit) return DescriptionRead::tooLarge;
  try {
    DictionaryReader reader(fileName);
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    while (true) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
      total += got;
      if (total > kDescriptionSizeLimit) return DescriptionRead::tooLarge;
      reader.feed(std::string_view(buffer.data(), got));
      if (got < buffer.size()) break;
    }
    if (std::ferror(file.get())) return DescriptionRead::readFailed;
    *dictionary = reader.finish(findings);
  } catch (const std::bad_alloc&) {
    return DescriptionRead::outOfMemory;
  }
  return DescriptionRead::ok;
}

}  // namespace od
