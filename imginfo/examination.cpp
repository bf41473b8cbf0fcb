#include "examination.h"

#include <string>
#include <vector>

#include "console.h"
#include "image_check.h"
#include "image_head.h"
#include "listing.h"
#include "mapping_list_reader.h"
#include "mapping_match.h"
#include "messages.h"

namespace imginfo {

namespace {

using host::IoResult;
using host::NativePath;
using host::printableName;

// The message for a file that could not be opened or read; nothing when it could.
bool printReadFailure(IoResult result, const NativePath& name) {
  switch (result) {
    case IoResult::ok:
      return false;
    case IoResult::openFailed:
      host::print(message::openFailed(printableName(name)));
      return true;
    case IoResult::readFailed:
    case IoResult::writeFailed:
      host::print(message::readFailed(printableName(name)));
      return true;
  }
  return true;
}

}  // namespace

void printUsage() { host::print(message::kUsage); }

void printHelp() {
  host::print(message::kUsage);
  host::print(message::kHelp);
}

void printVersion() { host::print(message::kVersion); }

int examineImage(const NativePath& imageFile, const NativePath* mappingFile) {
  ImageHead head;
  if (printReadFailure(readImageHead(imageFile, &head), imageFile)) return 1;

  // Read before anything is listed, so that a missing list ends the run with its one message.
  std::string mappingText;
  if (mappingFile != nullptr &&
      printReadFailure(image_format::readMappingFile(*mappingFile, &mappingText), *mappingFile)) {
    return 1;
  }

  host::print(listImage(printableName(imageFile), head));
  std::vector<std::string> problems = checkImage(head);
  if (mappingFile != nullptr) {
    host::print(message::mappingList(printableName(*mappingFile)));
    for (std::string& problem : compareWithMapping(head, mappingText)) {
      problems.push_back(std::move(problem));
    }
  }
  for (const std::string& problem : problems) host::print(message::problem(problem));
  host::print(message::problems(problems.size()));
  return problems.empty() ? 0 : 1;
}

}  // namespace imginfo
