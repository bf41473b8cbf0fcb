#include "source_copy_file.h"

#include <cstdio>

#include "file_name.h"
#include "open_file.h"
#include "source_copy.h"

namespace sourcecopy {

namespace {

bool readWhole(const std::string& name, std::string* text) {
  host::File file;
  if (!host::openFile(name, host::FileMode::readBinary, &file)) return false;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text->append(buffer, count);
  }
  return std::ferror(file.get()) == 0;
}

}  // namespace

bool writeBuildSource(const BuildSourcePaths& paths, std::string* error) {
  std::string copy;
  std::string source;
  if (!readWhole(paths.buildCopy, &copy)) {
    *error = "sourcecopy: cannot read " + host::printableName(paths.buildCopy);
    return false;
  }
  if (!readWhole(paths.source, &source)) {
    *error = "sourcecopy: cannot read " + host::printableName(paths.source);
    return false;
  }
  const std::string text = buildSourceText(copy, source, host::nameText(paths.source));
  // Written in one piece and closed before the result counts, so that a full disk shows.
  host::File file;
  const bool written = host::openFile(paths.output, host::FileMode::createReadWriteBinary, &file) &&
                       std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const bool closed = file && std::fclose(file.release()) == 0;
  if (!written || !closed) {
    *error = "sourcecopy: cannot write " + host::printableName(paths.output);
    return false;
  }
  return true;
}

}  // namespace sourcecopy
