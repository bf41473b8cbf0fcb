/*
 * Overwrites one byte of an existing file in place, with stampVersion wrapping stamp so that
 * running out of memory also ends in a message.
 */
#include "version_stamp.h"

#include <fstream>

#include "bindscan/messages.h"
#include "console.h"
#include "image_layout.h"
#include "out_of_memory.h"

namespace bindscan {

namespace {

int stamp(host::Output& output, const std::string& usrFile, const std::string& versionArgument) {
  // Checked before the file is opened, so a wrong length leaves the file untouched.
  if (versionArgument.size() != 1) {
    output.printLine(message::kVersionLength);
    return 1;
  }
  const char digit = versionArgument[0];
  // The number is stored, not the character: "7" gives the byte 7. Any other single character
  // gives 0.
  const char value = (digit >= '0' && digit <= '9') ? static_cast<char>(digit - '0') : 0;

  // In and out without trunc: the file must exist and keeps its content.
  std::fstream usr(usrFile, std::ios::in | std::ios::out | std::ios::binary);
  if (!usr.is_open()) {
    output.printLine(message::kUsrOpenFailed);
    return 1;
  }
  usr.seekp(static_cast<std::streamoff>(image_format::kVmmVersionOffset));
  usr.put(value);
  usr.flush();
  usr.close();
  if (usr.fail()) {
    output.printLine(message::kUsrWriteFailed);
    return 1;
  }
  output.printLine(message::kVersionSet);
  return 0;
}

}  // namespace

int stampVersion(host::Output& output, const std::string& usrFile,
                 const std::string& versionArgument) {
  return host::runCatchingOutOfMemory(output, message::kOutOfMemoryLine,
                                      [&] { return stamp(output, usrFile, versionArgument); });
}

}  // namespace bindscan
