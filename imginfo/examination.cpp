#include "examination.h"

#include <cstdio>
#include <string>
#include <vector>

#include "image_check.h"
#include "image_head.h"
#include "listing.h"
#include "mapping_match.h"
#include "messages.h"

using host::printableName;

namespace {

using namespace info_msg;

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void printFailure(const char* message, const NativePath& name) {
  print(message + printableName(name) + '\n');
}

}  // namespace

void printUsage() { print(kUsage); }

void printHelp() { print(std::string(kUsage) + kHelp); }

void printVersion() { print(kVersion); }

int examineImage(const NativePath& imageFile, const NativePath* mappingFile) {
  ImageHead head;
  switch (readImageHead(imageFile, &head)) {
    case ImageRead::ok:
      break;
    case ImageRead::openFailed:
      printFailure(kOpenFailed, imageFile);
      return 1;
    case ImageRead::readFailed:
      printFailure(kReadFailed, imageFile);
      return 1;
  }

  // Read before anything is listed, so that a missing list ends the run with its one message.
  std::string mappingText;
  if (mappingFile != nullptr) {
    switch (readMappingFile(*mappingFile, &mappingText)) {
      case MappingRead::ok:
        break;
      case MappingRead::openFailed:
        printFailure(kOpenFailed, *mappingFile);
        return 1;
      case MappingRead::readFailed:
        printFailure(kReadFailed, *mappingFile);
        return 1;
    }
  }

  print(listImage(printableName(imageFile), head));
  std::vector<std::string> problems = checkImage(head);
  if (mappingFile != nullptr) {
    print(kMappingList + printableName(*mappingFile) + '\n');
    for (std::string& problem : compareWithMapping(head, mappingText)) {
      problems.push_back(std::move(problem));
    }
  }
  for (const std::string& problem : problems) print(kProblem + problem + '\n');
  print(kProblems + std::to_string(problems.size()) + '\n');
  return problems.empty() ? 0 : 1;
}
