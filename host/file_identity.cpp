#include "file_identity.h"

namespace host {

bool isSameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.exists && b.exists && a.device == b.device && a.file == b.file;
}

}  // namespace host
