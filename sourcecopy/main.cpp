#include <string>

#include "console.h"
#include "source_copy_file.h"

// sourcecopy BUILD_COPY SOURCE OUTPUT; run by vmm_add_program() after each bindscan run. On
// Windows the paths arrive as wide strings and are used unchanged.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
  if (argc != 4) {
    host::printLine("usage: sourcecopy BUILD_COPY SOURCE OUTPUT");
    return 2;
  }
  std::string error;
  if (!sourcecopy::writeBuildSource({argv[1], argv[2], argv[3]}, &error)) {
    host::printLine(error);
    return 1;
  }
  return 0;
}
