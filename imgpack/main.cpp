#include <vector>

#include "host_file.h"
#include "packer.h"

// The only place that sees the command line. Windows hands the names over as wide strings, which
// are passed on unchanged so that any name can be opened.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
  const std::vector<NativePath> names(argv + 1, argv + argc);
  if (names.size() != 3) {
    printUsage();
    return 1;
  }
  return packImage(names[0], names[1], names[2]);
}
