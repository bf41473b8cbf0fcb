#include "generator.h"

#include <fstream>
#include <vector>

#include "bindscan/messages.h"
#include "console.h"
#include "declaration_files.h"
#include "direction_accumulator.h"
#include "file_identity.h"
#include "host_path.h"
#include "mapping_list.h"
#include "out_of_memory.h"
#include "scan.h"
#include "statement/line_reader.h"

namespace bindscan {

namespace {

// The files a run writes, in the order it writes them, and the skeletons it reads.
constexpr const char* kGeneratedNames[] = {"build.cpp", "mapping.h", "mapping.cpp", "mapping.txt"};
constexpr const char* kSkeletonNames[] = {"mapping.h.skel", "mapping.cpp.skel"};

// Creating the build copy empties it, and each later file replaces its namesake. Were one of them
// the source or a skeleton, the user's program or the environment would be gone; were two of them
// one file, the later would replace the earlier. False, with the message, when any is; checked
// before anything is written.
bool outputsAreFilesOfTheirOwn(const std::string& environmentDirectory,
                               const std::string& sourceFile, const std::string& sourceDirectory,
                               std::string* err) {
  std::vector<std::string> generated;
  for (const char* name : kGeneratedNames) {
    generated.push_back(host::pathInDirectory(sourceDirectory, name));
  }

  const host::FileIdentity source = host::narrowFileIdentityOf(sourceFile);
  for (std::size_t at = 0; at < generated.size(); ++at) {
    if (host::isSameFile(source, host::narrowFileIdentityOf(generated[at]))) {
      *err = at == 0 ? message::sourceIsBuildCopy(sourceFile, generated[at])
                     : message::sourceIsGeneratedFile(sourceFile, generated[at]);
      return false;
    }
  }

  // A missing skeleton is reported when it is read, as ever.
  for (const std::string& path : generated) {
    const host::FileIdentity output = host::narrowFileIdentityOf(path);
    for (const char* name : kSkeletonNames) {
      const std::string skeleton = host::pathInDirectory(environmentDirectory, name);
      if (host::isSameFile(output, host::narrowFileIdentityOf(skeleton))) {
        *err = message::generatedFileIsSkeleton(path, skeleton);
        return false;
      }
    }
  }

  std::vector<host::WriteTarget> targets;
  for (const std::string& path : generated) targets.push_back(host::narrowWriteTargetOf(path));
  for (std::size_t first = 0; first < targets.size(); ++first) {
    for (std::size_t second = first + 1; second < targets.size(); ++second) {
      if (host::isSameTarget(targets[first], targets[second])) {
        *err = message::generatedFilesAreOne(generated[first], generated[second]);
        return false;
      }
    }
  }
  return true;
}

void printLineFaults(host::Output& output, const LineFaults& faults,
                     const std::string& sourceFile) {
  if (faults.readFailed) output.printLine(message::readFailed(sourceFile));
  for (const statement::StatementFault& fault : faults.statementFaults) {
    output.printLine(message::statementFault(fault, faults.line, faults.lineNumber));
  }
  if (faults.pastLimit != statement::Direction::undefined) {
    output.printLine(message::limitExceeded(faults.pastLimit, faults.countPastLimit));
  }
}

// The scan and the build copy: each line's faults are printed before the line goes to the build
// copy. False, after the abort line, when a fault was found or the build copy could not be
// written, and after the out-of-memory line alone when a line did not fit.
bool scanSource(host::Output& output, std::ifstream& source, const std::string& sourceFile,
                std::ofstream& buildCopy, const std::string& buildCopyPath,
                Accumulators& accumulators) {
  SourceScan scan(source, accumulators);
  LineFaults faults;
  bool failed = false;
  statement::LineRead read = statement::LineRead::end;
  while ((read = scan.next(&faults)) == statement::LineRead::line) {
    if (faults.any()) {
      failed = true;
      printLineFaults(output, faults, sourceFile);
    }
    scan.copyLine(buildCopy);
  }
  if (read == statement::LineRead::outOfMemory) {
    output.printLine(message::kOutOfMemory);
    return false;
  }
  source.close();
  buildCopy.flush();
  buildCopy.close();
  if (buildCopy.fail()) {
    output.printLine(message::buildCopyFailed(host::IoResult::writeFailed, buildCopyPath));
    failed = true;
  }
  if (failed) output.printLine(message::kAbort);
  return !failed;
}

int generate(host::Output& output, const std::string& environmentDirectory,
             const std::string& sourceFile, const std::string& sourceDirectory) {
  output.print(message::kBanner);

  std::ifstream source(sourceFile);
  if (!source.is_open()) {
    output.printLine(message::sourceOpenFailed(sourceFile));
    return 1;
  }

  std::string err;
  if (!outputsAreFilesOfTheirOwn(environmentDirectory, sourceFile, sourceDirectory, &err)) {
    output.printLine(err);
    return 1;
  }

  const std::string buildCopyPath = host::pathInDirectory(sourceDirectory, "build.cpp");
  std::ofstream buildCopy(buildCopyPath, std::ios::out | std::ios::trunc);
  if (!buildCopy.is_open()) {
    output.printLine(message::buildCopyFailed(host::IoResult::openFailed, buildCopyPath));
    return 1;
  }

  Accumulators accumulators;
  if (!scanSource(output, source, sourceFile, buildCopy, buildCopyPath, accumulators)) return 1;
  if (!writeDeclarationFiles(environmentDirectory, sourceDirectory, accumulators, &err) ||
      !writeMappingList(sourceDirectory, accumulators, &err)) {
    output.printLine(err);
    return 1;
  }

  output.printLine(message::kSuccess);
  return 0;
}

}  // namespace

int runGenerator(host::Output& output, const std::string& environmentDirectory,
                 const std::string& sourceFile, const std::string& sourceDirectory) {
  // A source line or a skeleton larger than memory: what was printed and written stays.
  return host::runCatchingOutOfMemory(output, message::kOutOfMemoryLine, [&] {
    return generate(output, environmentDirectory, sourceFile, sourceDirectory);
  });
}

}  // namespace bindscan
