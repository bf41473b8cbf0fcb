#include "text_file.h"

#include <filesystem>
#include <system_error>

namespace host {

NativePath nativePathOf(const std::string& name) { return std::filesystem::u8path(name).native(); }

IoResult openTextFile(const std::string& name, std::ifstream* stream) {
  const std::filesystem::path path = std::filesystem::u8path(name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return IoResult::readFailed;
  stream->open(path);
  return stream->is_open() ? IoResult::ok : IoResult::openFailed;
}

}  // namespace host
