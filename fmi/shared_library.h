#pragma once

#include <string>

namespace fmi {

// A unit's shared library, loaded with every symbol bound at once and kept to itself, and
// unloaded when the object goes.
class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // False with the loader's reason.
  bool open(const std::string& path, std::string* reason);
  // The address of the function, or nullptr when the library lacks it.
  void* function(const char* name) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace fmi
