#include "packer.h"

#include <cstdio>
#include <memory>
#include <string>

#include "file_identity.h"
#include "native_file.h"
#include "image_header.h"
#include "mapping_list_reader.h"
#include "messages.h"

namespace {

using host::File;
using host::FileMode;
using host::openFile;
using host::printableName;

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void printWithName(const char* before, const NativePath& name, const char* after = "") {
  print(before + printableName(name) + after);
}

void printSections(const SectionLists& lists) {
  for (std::size_t section = 0; section < lists.size(); ++section) {
    print(pack_msg::kProcessing + std::to_string(lists[section].size()) + " " +
          pack_msg::kSectionNames[section] + ": ");
    for (const std::uint32_t value : lists[section]) {
      char text[16];
      std::snprintf(text, sizeof text, "%08X ", static_cast<unsigned>(value));
      print(text);
    }
  }
}

// Writes the header, then copies the program binary in large blocks: 512-byte blocks cost a pair
// of system calls per 4 KiB, several times the time of the copy itself. The block is static so
// that the copy needs no allocation that could fail; memory stays the same however long the
// binary is.
enum class CopyResult { copied, readFailed, writeFailed };
CopyResult writeImage(const ImageHeader& header, std::FILE* bin, std::FILE* image) {
  if (std::fwrite(header.data(), 1, header.size(), image) != header.size()) {
    return CopyResult::writeFailed;
  }
  static unsigned char block[std::size_t{1} << 20];
  std::size_t got = 0;
  // fread returns less than asked only at the end of the file or on a read error, never merely
  // because a pipe had less at hand.
  do {
    got = std::fread(block, 1, sizeof block, bin);
    if (std::fwrite(block, 1, got, image) != got) return CopyResult::writeFailed;
  } while (got == sizeof block);
  // A read error ends the copy like the end of the file; an image cut short is no success.
  return std::ferror(bin) ? CopyResult::readFailed : CopyResult::copied;
}

}  // namespace

void printUsage() { print(std::string(pack_msg::kBanner) + pack_msg::kUsage); }

int packImage(const NativePath& binFile, const NativePath& mappingFile,
              const NativePath& outputFile) {
  // Creating the image empties it; were it an input, that input would be gone before it is read.
  const host::FileIdentity output = host::fileIdentityOf(outputFile);
  if (host::isSameFile(output, host::fileIdentityOf(binFile)) ||
      host::isSameFile(output, host::fileIdentityOf(mappingFile))) {
    printWithName(pack_msg::kOutputIsInputBefore, outputFile, pack_msg::kOutputIsInputAfter);
    return 1;
  }

  // All three are opened before any is checked, so the image exists, empty, after any failure.
  File bin = openFile(binFile, FileMode::readBinary);
  File mapping = openFile(mappingFile, FileMode::readText);
  File image = openFile(outputFile, FileMode::createReadWriteBinary);
  if (!bin) {
    printWithName(pack_msg::kOpenFailed, binFile);
    return 1;
  }
  if (!mapping) {
    printWithName(pack_msg::kOpenFailed, mappingFile);
    return 1;
  }
  if (!image) {
    printWithName(pack_msg::kCreateFailed, outputFile);
    return 1;
  }

  std::string text;
  if (!readMappingText(mapping.get(), &text)) {
    printWithName(pack_msg::kReadFailed, mappingFile);
    return 1;
  }
  if (text.empty()) {
    print(pack_msg::kEmptyMapping);
    return 1;
  }

  SectionLists lists;
  std::string badToken;
  if (!readMappingList(text, &lists, &badToken)) {
    print(pack_msg::kParseError + badToken);
    return 1;
  }

  ImageHeader header;
  if (!fillImageHeader(lists, &header)) {
    print(pack_msg::kTooManyBefore + std::to_string(mappingEntryCount(lists)) + pack_msg::kTooManyMiddle +
          std::to_string(kMaxMappingEntries) + pack_msg::kTooManyAfter);
    return 1;
  }
  printSections(lists);

  switch (writeImage(header, bin.get(), image.get())) {
    case CopyResult::copied:
      break;
    case CopyResult::readFailed:
      printWithName(pack_msg::kReadFailed, binFile);
      return 1;
    case CopyResult::writeFailed:
      printWithName(pack_msg::kWriteFailed, outputFile);
      return 1;
  }

  bin.reset();
  mapping.reset();
  // Most of the image may still sit in the stream's buffer: only the close tells whether it landed.
  if (std::fclose(image.release()) != 0) {
    printWithName(pack_msg::kWriteFailed, outputFile);
    return 1;
  }
  print(pack_msg::kDone);
  return 0;
}
