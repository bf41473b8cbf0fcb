#include "source_copy_file.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "file_identity.h"
#include "file_name.h"
#include "open_file.h"
#include "source_copy.h"
#include "sourcecopy/messages.h"
#include "whole_file.h"

namespace sourcecopy {

namespace {

// A source has no size limit of its own: one too large for memory ends the run as out of memory.
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

bool readWhole(const std::string& name, std::vector<unsigned char>* bytes) {
  host::WholeFileError error = host::WholeFileError::readFailed;
  return host::readWholeFile(name, kNoLimit, bytes, &error);
}

std::string_view textOf(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

bool writeBuildSource(const BuildSourcePaths& paths, std::string* error) {
  // Whatever name it goes by, an output that is an input would be emptied before it is read, and
  // the user's source lost.
  const host::FileIdentity output = host::fileIdentityOf(paths.output);
  for (const auto& [input, what] :
       {std::pair{&paths.buildCopy, msg::kBuildCopy}, std::pair{&paths.source, msg::kSource}}) {
    if (host::isSameFile(output, host::fileIdentityOf(*input))) {
      *error =
          msg::outputIsInput(host::printableName(paths.output), what, host::printableName(*input));
      return false;
    }
  }
  std::vector<unsigned char> copy;
  std::vector<unsigned char> source;
  if (!readWhole(paths.buildCopy, &copy)) {
    *error = msg::cannotRead(host::printableName(paths.buildCopy));
    return false;
  }
  if (!readWhole(paths.source, &source)) {
    *error = msg::cannotRead(host::printableName(paths.source));
    return false;
  }
  const std::string text =
      buildSourceText(textOf(copy), textOf(source), host::nameText(paths.source));
  // Written in one piece and closed before the result counts, so that a full disk shows.
  host::File file;
  const bool written = host::openFile(paths.output, host::FileMode::createReadWriteBinary, &file) &&
                       std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const bool closed = file && std::fclose(file.release()) == 0;
  if (!written || !closed) {
    *error = msg::cannotWrite(host::printableName(paths.output));
    return false;
  }
  return true;
}

}  // namespace sourcecopy
