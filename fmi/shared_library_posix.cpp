#include <dlfcn.h>

#include "shared_library.h"

namespace fmi {

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool SharedLibrary::open(const std::string& path, std::string* reason) {
  // RTLD_LOCAL: two units, or a unit and vmmsim, may export the same fmi2 names.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) return true;
  const char* text = dlerror();
  *reason = text != nullptr ? text : "";
  return false;
}

void* SharedLibrary::function(const char* name) const { return dlsym(handle_, name); }

}  // namespace fmi
