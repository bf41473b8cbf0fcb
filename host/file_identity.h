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

FileIdentity fileIdentityOf(const std::string& path);
#ifdef _WIN32
FileIdentity fileIdentityOf(const std::wstring& path);
#endif

// True when both name one existing file: the same file number on the same device.
bool isSameFile(const FileIdentity& a, const FileIdentity& b);

}  // namespace host
