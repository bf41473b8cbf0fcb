/*
 * Compares existing files by identity and files yet to be created by path.
 */
#include "file_identity.h"

namespace host {

bool isSameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.exists && b.exists && a.device == b.device && a.file == b.file;
}

bool isSameTarget(const WriteTarget& a, const WriteTarget& b) {
  // Two empty paths do not match.
  return isSameFile(a.identity, b.identity) ||
         (!a.createdPath.empty() && a.createdPath == b.createdPath);
}

}  // namespace host
