/*
 * Finds the file a path leads to with stat. When there is none, it follows the last component's
 * links itself and lets realpath resolve only the directory, since realpath would fail on a
 * missing file. The narrow functions forward to the same code.
 */
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_identity.h"

namespace host {

FileIdentity fileIdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  // stat follows links, so a link gets its target's identity; any failure leaves exists false.
  if (::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.file = static_cast<unsigned long long>(info.st_ino);
  }
  return identity;
}

namespace {

// The kernel's own limit on links followed while resolving one path.
constexpr int kMaxLinks = 40;

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/new" lies in "/", not in an empty path.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symbolic link of its last component followed.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    // readlink fails on anything but a link, which ends the walk. A result that fills the buffer
    // may be cut short, so it is not followed.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return path;
    const std::string text(target, static_cast<std::size_t>(length));
    // A relative target counts from the link's own directory: "sub/up" to "../new" gives
    // "sub/../new".
    path = text.front() == '/' ? text : directoryOf(path) + "/" + text;
  }
  return path;
}

}  // namespace

WriteTarget writeTargetOf(const std::string& path) {
  WriteTarget target;
  target.identity = fileIdentityOf(path);
  if (target.identity.exists) return target;
  const std::string followed = followLinks(path);
  char directory[PATH_MAX];
  // Without an existing directory createdPath stays empty.
  if (::realpath(directoryOf(followed).c_str(), directory) != nullptr) {
    target.createdPath = std::string(directory) + "/" + nameOf(followed);
  }
  return target;
}

FileIdentity narrowFileIdentityOf(const std::string& name) { return fileIdentityOf(name); }

WriteTarget narrowWriteTargetOf(const std::string& name) { return writeTargetOf(name); }

}  // namespace host
