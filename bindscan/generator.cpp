#include "generator.h"

#include <fstream>
#include <initializer_list>

#include "console.h"
#include "declaration_files.h"
#include "direction_accumulator.h"
#include "file_identity.h"
#include "host_path.h"
#include "mapping_list.h"
#include "messages.h"
#include "scan.h"

namespace bindscan {

namespace {

// Creating the build copy empties it, and each later file replaces its namesake; when one of them
// is the source itself, the user's program is gone. False, with the message, when one is.
bool sourceIsNoOutput(const std::string& sourceFile, const std::string& sourceDirectory,
                      std::string* err) {
  const host::FileIdentity source = host::fileIdentityOf(sourceFile);
  const std::string buildCopyPath = host::pathInDirectory(sourceDirectory, "build.cpp");
  if (host::isSameFile(source, host::fileIdentityOf(buildCopyPath))) {
    *err = message::sourceIsBuildCopy(sourceFile, buildCopyPath);
    return false;
  }
  for (const char* name : {"mapping.h", "mapping.cpp", "mapping.txt"}) {
    const std::string generatedPath = host::pathInDirectory(sourceDirectory, name);
    if (host::isSameFile(source, host::fileIdentityOf(generatedPath))) {
      *err = message::sourceIsGeneratedFile(sourceFile, generatedPath);
      return false;
    }
  }
  return true;
}

void printLineFaults(const LineFaults& faults, const std::string& sourceFile) {
  if (faults.readFailed) host::printLine(message::readFailed(sourceFile));
  for (const StatementFault& fault : faults.statementFaults) {
    host::printLine(message::statementFault(fault, faults.line, faults.lineNumber));
  }
  if (faults.pastLimit != Direction::undefined) {
    host::printLine(message::limitExceeded(faults.pastLimit, faults.countPastLimit));
  }
}

// The scan and the build copy. False, after the abort line, when a fault was found or the build
// copy could not be written.
bool scanSource(std::ifstream& source, const std::string& sourceFile, std::ofstream& buildCopy,
                const std::string& buildCopyPath, Accumulators& accumulators) {
  bool failed = scanLines(source, buildCopy, accumulators,
                          [&](const LineFaults& faults) { printLineFaults(faults, sourceFile); });
  source.close();
  buildCopy.flush();
  buildCopy.close();
  if (buildCopy.fail()) {
    host::printLine(message::buildCopyWriteFailed(buildCopyPath));
    failed = true;
  }
  if (failed) host::printLine(message::kAbort);
  return !failed;
}

}  // namespace

int runGenerator(const std::string& environmentDirectory, const std::string& sourceFile,
                 const std::string& sourceDirectory) {
  host::print(message::kBanner);

  std::ifstream source(sourceFile);
  if (!source.is_open()) {
    host::printLine(message::sourceOpenFailed(sourceFile));
    return 1;
  }

  std::string err;
  if (!sourceIsNoOutput(sourceFile, sourceDirectory, &err)) {
    host::printLine(err);
    return 1;
  }

  const std::string buildCopyPath = host::pathInDirectory(sourceDirectory, "build.cpp");
  std::ofstream buildCopy(buildCopyPath, std::ios::out | std::ios::trunc);
  if (!buildCopy.is_open()) {
    host::printLine(message::buildCopyOpenFailed(buildCopyPath));
    return 1;
  }

  Accumulators accumulators;
  if (!scanSource(source, sourceFile, buildCopy, buildCopyPath, accumulators)) return 1;
  if (!writeDeclarationFiles(environmentDirectory, sourceDirectory, accumulators, &err) ||
      !writeMappingList(sourceDirectory, accumulators, &err)) {
    host::printLine(err);
    return 1;
  }

  host::printLine(message::kSuccess);
  return 0;
}

}  // namespace bindscan
