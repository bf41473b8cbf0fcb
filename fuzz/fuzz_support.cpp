/*
 * Silences standard output before the first input and gives the targets scratch directories, file
 * helpers and a fatal check. Each Scratch records its root in one shared list, and a single exit
 * handler removes them all. Setup errors go through require, whose abort skips exit handlers, so
 * the directories then stay on disk.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::string>& scratchDirectories() {
  static std::vector<std::string> directories;
  return directories;
}

void removeTree(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link is itself unlinked and what it points to
  // stays.
  if (::lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    // The entries go first because rmdir takes only an empty directory. The recursion relies on
    // directoryEntries leaving out ".", which would never end, and "..", which would climb out of
    // the tree.
    for (const std::string& name : directoryEntries(path)) removeTree(path + "/" + name);
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

void removeScratchDirectories() {
  for (const std::string& directory : scratchDirectories()) removeTree(directory);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::fflush(stdout);
  const int devNull = ::open("/dev/null", O_WRONLY);
  require(devNull >= 0, "/dev/null can be opened");
  ::dup2(devNull, STDOUT_FILENO);
  ::close(devNull);
  return 0;
}

Scratch::Scratch(const std::string& name, const std::vector<std::string>& directories,
                 const std::vector<std::pair<std::string, std::string>>& files) {
  const char* tmp = std::getenv("TMPDIR");
  root_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
  // mkdtemp replaces the six X in place, so root_ then holds the real name.
  require(::mkdtemp(root_.data()) != nullptr, "the scratch directory can be created");
  // The call to empty() builds the list before the handler is registered. Exit works in reverse
  // order, so the handler still finds the list alive.
  if (scratchDirectories().empty()) std::atexit(removeScratchDirectories);
  scratchDirectories().push_back(root_);
  // mkdir makes one level only, so a parent must be listed before its child.
  for (const std::string& directory : directories) {
    require(::mkdir(path(directory).c_str(), 0755) == 0, "a scratch directory can be made");
  }
  for (const auto& [file, content] : files) writeWholeFile(path(file), content);
}

std::string readWholeFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  require(!out.fail(), "a scratch file can be written");
}

bool pathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

std::vector<std::string> directoryEntries(const std::string& path) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property does not hold: %s\n", what);
  std::abort();
}
