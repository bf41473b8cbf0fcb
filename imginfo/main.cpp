#include <cstdio>

#include "console.h"
#include "examination.h"
#include "help_request.h"
#include "imginfo/command_line.h"
#include "program_main.h"

// The only place that sees the command line: the names as UTF-8, on Windows from the wide ones
// they were given, by which the files open (host/), as imgpack's do.
int programMain(const std::vector<std::string>& arguments) {
  host::Output out(stdout);
  switch (imginfo::helpRequest(arguments)) {
    case imginfo::HelpRequest::help:
      imginfo::printHelp(out);
      return 0;
    case imginfo::HelpRequest::version:
      imginfo::printVersion(out);
      return 0;
    case imginfo::HelpRequest::none:
      break;
  }
  imginfo::CommandLine commandLine;
  if (!imginfo::parseCommandLine(arguments, &commandLine)) {
    imginfo::printUsage(out);
    return 1;
  }
  return imginfo::examineImage(commandLine, out);
}
