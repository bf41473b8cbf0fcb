#pragma once

#include <string>

namespace host {

// Identifies a file independent of the path that names it, so that a program can refuse to
// create an output over one of its own inputs.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long file = 0;
};

// The identity of the file a UTF-8 name (file_name.h) names.
FileIdentity fileIdentityOf(const std::string& name);

// True when both name one existing file: the same file number on the same device.
bool isSameFile(const FileIdentity& a, const FileIdentity& b);

// Where writing to a path would land: the existing file, or, for one that does not exist yet,
// the file that creating it would make, found by following the symbolic links of its last
// component (a dangling link creates its target) and naming the result by the canonical path of
// its directory. Where links are not followed (Windows), only existing files are told apart.
struct WriteTarget {
  FileIdentity identity;
  std::string createdPath;  // empty when the file exists or cannot be created
};

WriteTarget writeTargetOf(const std::string& name);

// The same for bindscan's names, which stay narrow as its command line gives them: in the ANSI
// code page on Windows; elsewhere these are the functions above.
FileIdentity narrowFileIdentityOf(const std::string& name);
WriteTarget narrowWriteTargetOf(const std::string& name);

// True when writing to both would write one file.
bool isSameTarget(const WriteTarget& a, const WriteTarget& b);

}  // namespace host
