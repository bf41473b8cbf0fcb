#include "generator.h"

#include <fstream>
#include <initializer_list>
#include <iostream>

#include "console.h"
#include "declaration_files.h"
#include "direction.h"
#include "file_identity.h"
#include "host_path.h"
#include "mapping_list.h"
#include "messages.h"
#include "scan.h"

int runGenerator(const std::string& environmentDirectory, const std::string& sourceFile,
                 const std::string& sourceDirectory) {
  std::cout << msg::kBanner;

  std::ifstream source(sourceFile);
  if (!source.is_open()) {
    printLine(msg::kSourceOpenBefore + sourceFile + msg::kSourceOpenAfter);
    return 1;
  }

  // Creating the build copy empties it, and each later file replaces its namesake; when one of
  // them is the source itself, the user's program is gone. Refused before anything is written.
  const FileIdentity sourceIdentity = fileIdentityOf(sourceFile);
  const std::string buildCopyPath = pathInDirectory(sourceDirectory, "build.cpp");
  if (isSameFile(sourceIdentity, fileIdentityOf(buildCopyPath))) {
    printLine(msg::kSourceIsBuildCopyBefore + sourceFile + msg::kSourceIsBuildCopyMiddle +
              buildCopyPath + msg::kSourceIsBuildCopyAfter);
    return 1;
  }
  for (const char* name : {"mapping.h", "mapping.cpp", "mapping.txt"}) {
    const std::string generatedPath = pathInDirectory(sourceDirectory, name);
    if (isSameFile(sourceIdentity, fileIdentityOf(generatedPath))) {
      printLine(msg::kSourceIsBuildCopyBefore + sourceFile + msg::kSourceIsGeneratedMiddle +
                generatedPath + msg::kSourceIsGeneratedAfter);
      return 1;
    }
  }

  std::ofstream buildCopy(buildCopyPath, std::ios::out | std::ios::trunc);
  if (!buildCopy.is_open()) {
    printLine(msg::kBuildCopyBefore + buildCopyPath + msg::kBuildCopyOpenAfter);
    return 1;
  }

  Accumulators accumulators = makeAccumulators();
  if (!runScan(source, sourceFile, buildCopy, buildCopyPath, accumulators)) return 1;
  if (!writeDeclarationFiles(environmentDirectory, sourceDirectory, accumulators)) return 1;
  if (!writeMappingList(sourceDirectory, accumulators)) return 1;

  printLine(msg::kSuccess);
  return 0;
}
