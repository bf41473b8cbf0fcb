#include "host_file.h"

#include <filesystem>
#include <system_error>

namespace mapcheck {

namespace {

// On POSIX hosts the bytes as they are; on Windows the wide characters of the UTF-8 name.
std::filesystem::path hostPath(const std::string& name) { return std::filesystem::u8path(name); }

}  // namespace

ReadOutcome openTextFile(const std::string& name, std::ifstream* stream) {
  const std::filesystem::path path = hostPath(name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return ReadOutcome::cannotRead;
  stream->open(path);
  return stream->is_open() ? ReadOutcome::read : ReadOutcome::cannotOpen;
}

}  // namespace mapcheck
