#include <vector>

#include "examination.h"
#include "help_request.h"
#include "native_file.h"

// The only place that sees the command line; on Windows the names arrive as wide strings and
// are passed on unchanged, as imgpack does.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
  const std::vector<host::NativePath> names(argv + 1, argv + argc);
  switch (imginfo::helpRequest(names)) {
    case imginfo::HelpRequest::help:
      imginfo::printHelp();
      return 0;
    case imginfo::HelpRequest::version:
      imginfo::printVersion();
      return 0;
    case imginfo::HelpRequest::none:
      break;
  }
  if (names.empty() || names.size() > 2) {
    imginfo::printUsage();
    return 1;
  }
  return imginfo::examineImage(names[0], names.size() == 2 ? &names[1] : nullptr);
}
