/*
 * Supplies the streams the tests run on: temporary files with known content, and glibc cookie
 * streams whose reads or writes fail on purpose. Stdio calls back into the functions given to
 * fopencookie; the Source behind a reading stream is allocated in failingAfter and freed by
 * closeSource when the stream closes.
 */
#include "test_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace imgpack::test {

namespace {

struct Source {
  std::string bytes;
  std::size_t at = 0;
};

// Fails only when the bytes are used up, so an empty Source fails at the first read. Returning 0
// there would mean the end of the file, not an error.
ssize_t readThenFail(void* cookie, char* buffer, std::size_t size) {
  Source& source = *static_cast<Source*>(cookie);
  if (source.at == source.bytes.size()) {
    errno = EIO;
    return -1;
  }
  const std::size_t count = std::min(size, source.bytes.size() - source.at);
  std::memcpy(buffer, source.bytes.data() + source.at, count);
  source.at += count;
  return static_cast<ssize_t>(count);
}

int closeSource(void* cookie) {
  delete static_cast<Source*>(cookie);
  return 0;
}

// Writes nothing, as a full disk does; glibc counts a -1 here as all bytes written.
ssize_t failWrite(void*, const char*, std::size_t) {
  errno = ENOSPC;
  return 0;
}

}  // namespace

host::File failingAfter(std::string bytes) {
  cookie_io_functions_t functions{};
  functions.read = readThenFail;
  functions.close = closeSource;
  return host::File(fopencookie(new Source{std::move(bytes)}, "rb", functions));
}

host::File unwritable() {
  cookie_io_functions_t functions{};
  functions.write = failWrite;
  host::File file(fopencookie(nullptr, "wb", functions));
  // Without a buffer the failure shows in the fwrite itself; with one, a short write could succeed
  // and fail only at the flush.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  return file;
}

host::File temporaryFile(const std::string& bytes) {
  host::File file(std::tmpfile());
  std::fwrite(bytes.data(), 1, bytes.size(), file.get());
  // Back to the start, or the first read would find the end of the file.
  std::rewind(file.get());
  return file;
}

// Flushes and rewinds first, as a stream must be before it turns from writing to reading, and
// leaves the position at the end.
std::string contentOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string content;
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) content.append(block, got);
  return content;
}

}  // namespace imgpack::test
