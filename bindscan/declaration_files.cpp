#include "declaration_files.h"

#include <fstream>

#include "console.h"
#include "host_path.h"
#include "messages.h"
#include "text_file.h"

namespace {

constexpr const char* kContentMarker = "/*CONTENT*/";
constexpr const char* kStructOpening = "typedef PACKED(struct{\n";

struct DirectionTexts {
  const char* closing;
  const char* placement;
};

// Input, output and in-/output. The last placement line has no newline of its own: the rest of
// the marker's line ends it.
constexpr DirectionTexts kDirectionTexts[] = {
    {"}) in_type;\nextern in_type In;\n\n",
     "in_type __attribute__((section(\".inputs\"))) In;\n"},
    {"}) out_type;\nextern out_type Out;\n\n",
     "out_type __attribute__((section(\".outputs\"))) Out;\n"},
    {"}) inOut_type;\nextern inOut_type InOut;\n\n",
     "inOut_type __attribute__((section(\".inoutputs\"))) InOut;"},
};

void printFileFault(const std::string& fileName, const char* after) {
  printLine(msg::kFileBefore + fileName + after);
}

// One skeleton to one generated file; each file is closed before the next one is opened.
bool generateFile(const std::string& environmentDirectory, const std::string& sourceDirectory,
                  const std::string& fileName, const std::string& block) {
  const std::string skeletonName = fileName + ".skel";
  std::string text;
  switch (readSkeleton(pathInDirectory(environmentDirectory, skeletonName), text)) {
    case SkeletonRead::read:
      break;
    case SkeletonRead::openFailed:
      printFileFault(skeletonName, msg::kOpenAfter);
      return false;
    case SkeletonRead::readFailed:
      printFileFault(skeletonName, msg::kReadAfter);
      return false;
  }
  if (!fillSkeleton(text, block)) {
    printFileFault(skeletonName, msg::kNoMarkerAfter);
    return false;
  }
  switch (writeTextFile(pathInDirectory(sourceDirectory, fileName), text)) {
    case WriteResult::written:
      return true;
    case WriteResult::openFailed:
      printFileFault(fileName, msg::kOpenAfter);
      return false;
    case WriteResult::writeFailed:
      printFileFault(fileName, msg::kWriteAfter);
      return false;
  }
  return false;
}

}  // namespace

SkeletonRead readSkeleton(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in.is_open()) return SkeletonRead::openFailed;
  LineReader reader(in);
  std::string line;
  while (reader.next(line)) {
    text += line;
    text += '\n';
  }
  return reader.hadReadError() ? SkeletonRead::readFailed : SkeletonRead::read;
}

std::string declarationBlock(const Accumulators& accumulators) {
  std::string block;
  for (std::size_t i = 0; i < accumulators.size(); ++i) {
    if (accumulators[i].count <= 0) continue;
    block += kStructOpening;
    block += accumulators[i].memberDeclarations;
    block += kDirectionTexts[i].closing;
  }
  return block;
}

std::string placementBlock(const Accumulators& accumulators) {
  std::string block;
  for (std::size_t i = 0; i < accumulators.size(); ++i) {
    if (accumulators[i].count > 0) block += kDirectionTexts[i].placement;
  }
  return block;
}

bool fillSkeleton(std::string& text, const std::string& block) {
  const std::string marker = kContentMarker;
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  text.replace(at, marker.size(), block);
  return true;
}

bool writeDeclarationFiles(const std::string& environmentDirectory,
                           const std::string& sourceDirectory, const Accumulators& accumulators) {
  return generateFile(environmentDirectory, sourceDirectory, "mapping.h",
                      declarationBlock(accumulators)) &&
         generateFile(environmentDirectory, sourceDirectory, "mapping.cpp",
                      placementBlock(accumulators));
}
