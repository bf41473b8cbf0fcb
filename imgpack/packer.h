#pragma once

#include <string>

namespace imgpack {

// Prints the banner and the usage line, for a command line without exactly three names.
void printUsage();

// One whole packer run: reads the mapping list, writes the image header built from it to the
// packed image and appends the program binary. Prints its progress and any failure; returns the
// exit code, 0 after a complete run and 1 on any failure. The names are UTF-8, as host/ opens them.
int packImage(const std::string& binFile, const std::string& mappingFile,
              const std::string& outputFile);

}  // namespace imgpack
