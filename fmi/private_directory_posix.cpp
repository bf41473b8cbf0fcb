/*
 * Makes a private directory with POSIX calls, adds new directories and files under it, and removes
 * the whole tree at destruction. create() must succeed first: with an empty path_ the other
 * methods would build paths from the root "/".
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "private_directory.h"

namespace fmi {

PrivateDirectory::~PrivateDirectory() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The overload with an error code reports failure without throwing a filesystem error out of the
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

bool PrivateDirectory::create() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
  pattern += "/vmm-unit-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes it with mode 0700.
  if (mkdtemp(name.data()) == nullptr) return false;
  path_ = name.data();
  return true;
}

bool PrivateDirectory::addDirectory(const std::string& relative) {
  const std::string full = path_ + "/" + relative;
  if (mkdir(full.c_str(), 0700) == 0) return true;
  // A directory that an earlier entry's path made already is fine; lstat follows no link.
  struct stat status;
  return errno == EEXIST && lstat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

OutputFile PrivateDirectory::createFile(const std::string& relative) {
  const std::string full = path_ + "/" + relative;
  const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return OutputFile();
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    // When fdopen fails the descriptor is still ours to close.
    close(fd);
    return OutputFile();
  }
  return OutputFile(file);
}

}  // namespace fmi
