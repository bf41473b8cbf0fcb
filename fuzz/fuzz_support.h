#pragma once

#include <string>
#include <utility>
#include <vector>

// What the fuzz targets share: a quiet standard output, a private scratch directory, and checks
// that end the run with a report when a property of the programs does not hold.
//
// The programs print every message on standard output; at libFuzzer's pace that would flood the
// terminal and the logs. So every target starts with standard output sent to /dev/null: this
// library defines LLVMFuzzerInitialize for them, and a target defines none of its own.

// A directory of this process's own under the temporary directory, made with the given
// subdirectories and files (name, content), and removed at exit. A target makes its one scratch
// directory at the first input, as a function's static.
class Scratch {
 public:
  Scratch(const std::string& name, const std::vector<std::string>& directories,
          const std::vector<std::pair<std::string, std::string>>& files);

  const std::string& root() const { return root_; }
  // The path of a name in the directory.
  std::string path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);
bool pathExists(const std::string& path);
void removeFile(const std::string& path);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> directoryEntries(const std::string& path);

// Reports what failed and aborts, so that libFuzzer keeps the input as a crash.
void require(bool condition, const char* what);
