#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace fmi {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

// A directory that only this user can enter, made under the system's temporary directory
// ($TMPDIR or /tmp), and removed with all it holds when the object goes, whatever ended the run.
class PrivateDirectory {
 public:
  PrivateDirectory() = default;
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  // False when it cannot be made.
  bool create();
  const std::string& path() const { return path_; }

  // `relative` is a name that unpacking has already checked: no "..", no leading "/". A directory
  // or file made here is new: nothing is followed or overwritten. False when it cannot be made.
  bool addDirectory(const std::string& relative);
  // The new file for writing, or an empty pointer.
  OutputFile createFile(const std::string& relative);

 private:
  std::string path_;
};

}  // namespace fmi
