#include "plot_file.h"

#include <cstdio>

#include "open_file.h"

namespace vmmsim {

bool writePlotFile(const std::string& name, std::string_view svg, host::IoResult* error) {
  host::File file;
  if (!host::openFile(name, host::FileMode::createWriteBinary, &file)) {
    *error = host::IoResult::openFailed;
    return false;
  }
  bool ok = std::fwrite(svg.data(), 1, svg.size(), file.get()) == svg.size();
  // The close is where buffered bytes are written last, so its result counts too.
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok) *error = host::IoResult::writeFailed;
  return ok;
}

}  // namespace vmmsim
