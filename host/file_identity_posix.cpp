#include <sys/stat.h>

#include "file_identity.h"

namespace host {

FileIdentity fileIdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.file = static_cast<unsigned long long>(info.st_ino);
  }
  return identity;
}

}  // namespace host
