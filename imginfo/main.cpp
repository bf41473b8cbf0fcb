#include <vector>

#include "examination.h"
#include "help_request.h"
#include "imginfo/command_line.h"
#include "native_file.h"

// The only place that sees the command line; on Windows the names arrive as wide strings and
// are passed on unchanged, as imgpack does.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
  switch (imginfo::helpRequest(std::vector<host::NativePath>(argv + 1, argv + argc))) {
    case imginfo::HelpRequest::help:
      imginfo::printHelp();
      return 0;
    case imginfo::HelpRequest::version:
      imginfo::printVersion();
      return 0;
    case imginfo::HelpRequest::none:
      break;
  }
  imginfo::CommandLine commandLine;
  if (!imginfo::parseCommandLine(std::vector<host::NativePath>(argv + 1, argv + argc),
                                 &commandLine)) {
    imginfo::printUsage();
    return 1;
  }
  return imginfo::examineImage(commandLine);
}
