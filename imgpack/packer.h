#pragma once

#include <string>

#include "console.h"
#include "open_file.h"

namespace imgpack {

// Prints the banner and the usage line, for a command line without exactly three names.
void printUsage(host::Output& output);

// One whole packer run: reads the mapping list, writes the image header built from it to the
// packed image and appends the program binary. Prints its progress and any failure to output;
// returns the exit code, 0 after a complete run and 1 on any failure. The names are UTF-8, as
// host/ opens them.
int packImage(host::Output& output, const std::string& binFile, const std::string& mappingFile,
              const std::string& outputFile);

// A file of the run, open, with the name it was given.
struct PackFile {
  host::File file;
  std::string name;
};

// The run once all three files are open: the same output and exit code. Closes the files.
int packOpenFiles(host::Output& output, PackFile bin, PackFile mapping, PackFile image);

}  // namespace imgpack
