#include <windows.h>

#include "file_identity.h"
#include "file_name.h"

namespace host {

namespace {

// The volume serial number and the file index name a file on Windows whatever path, case or
// short name reaches it. The handle only reads attributes and shares everything, so it neither
// needs access to the content nor gets in the way of another program.
FileIdentity identityOf(HANDLE handle) {
  FileIdentity identity;
  if (handle == INVALID_HANDLE_VALUE) return identity;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info)) {
    identity.exists = true;
    identity.device = info.dwVolumeSerialNumber;
    identity.file =
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  CloseHandle(handle);
  return identity;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Directories open only with backup semantics; they have an identity too.
constexpr DWORD kFlags = FILE_FLAG_BACKUP_SEMANTICS;

}  // namespace

FileIdentity fileIdentityOf(const std::string& name) {
  return identityOf(CreateFileW(wideName(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, kFlags, nullptr));
}

WriteTarget writeTargetOf(const std::string& name) {
  WriteTarget target;
  target.identity = fileIdentityOf(name);
  return target;
}

FileIdentity narrowFileIdentityOf(const std::string& name) {
  return identityOf(CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, kFlags, nullptr));
}

WriteTarget narrowWriteTargetOf(const std::string& name) {
  WriteTarget target;
  target.identity = narrowFileIdentityOf(name);
  return target;
}

}  // namespace host
