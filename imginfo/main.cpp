#include <vector>

#include "examination.h"
#include "help_request.h"

// The only place that sees the command line; on Windows the names arrive as wide strings and
// are passed on unchanged, as imgpack does.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
  const std::vector<NativePath> names(argv + 1, argv + argc);
  switch (helpRequest(names)) {
    case HelpRequest::help:
      printHelp();
      return 0;
    case HelpRequest::version:
      printVersion();
      return 0;
    case HelpRequest::none:
      break;
  }
  if (names.empty() || names.size() > 2) {
    printUsage();
    return 1;
  }
  return examineImage(names[0], names.size() == 2 ? &names[1] : nullptr);
}
