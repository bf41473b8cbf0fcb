#include "host_file.h"

#include <filesystem>
#include <new>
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

ReadOutcome readWholeFile(const std::string& name, std::uint64_t limit, std::string* content) {
  const std::filesystem::path path = hostPath(name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return ReadOutcome::cannotRead;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return ReadOutcome::cannotOpen;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > limit) return ReadOutcome::tooLarge;
  // The size of a device or pipe is unknown: read at most one byte past the limit to tell.
  try {
    content->clear();
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      content->append(buffer, static_cast<std::size_t>(in.gcount()));
      if (content->size() > limit) return ReadOutcome::tooLarge;
    }
  } catch (const std::bad_alloc&) {
    return ReadOutcome::cannotRead;
  }
  return in.bad() ? ReadOutcome::cannotRead : ReadOutcome::read;
}

}  // namespace mapcheck
