#include "packer.h"

// The only place that sees the command line. Windows hands the names over as wide strings, which
// are passed on unchanged so that any name can be opened.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
  if (argc != 4) {
    imgpack::printUsage();
    return 1;
  }
  return imgpack::packImage(argv[1], argv[2], argv[3]);
}
