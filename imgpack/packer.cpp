#include "packer.h"

#include <cstdio>
#include <new>
#include <string>

#include "console.h"
#include "file_identity.h"
#include "file_name.h"
#include "image_header.h"
#include "imgpack/messages.h"
#include "io_result.h"
#include "mapping_list_reader.h"
#include "open_file.h"

namespace imgpack {

namespace {

using host::File;
using host::FileMode;
using host::IoResult;
using host::printableName;
using image_format::ImageHeader;
using image_format::SectionLists;

void printSections(const SectionLists& lists) {
  for (std::size_t section = 0; section < lists.size(); ++section) {
    host::print(message::processing(lists[section].size(), image_format::kSectionNames[section]));
    for (const std::uint32_t value : lists[section]) host::print(message::value(value));
  }
}

// Writes the header, then copies the program binary in large blocks: 512-byte blocks cost a pair
// of system calls per 4 KiB, several times the time of the copy itself. The block is static so
// that the copy needs no allocation that could fail; memory stays the same however long the
// binary is.
IoResult writeImage(const ImageHeader& header, std::FILE* bin, std::FILE* image) {
  if (std::fwrite(header.data(), 1, header.size(), image) != header.size()) {
    return IoResult::writeFailed;
  }
  static unsigned char block[std::size_t{1} << 20];
  std::size_t got = 0;
  // fread returns less than asked only at the end of the file or on a read error, never merely
  // because a pipe had less at hand.
  do {
    got = std::fread(block, 1, sizeof block, bin);
    if (std::fwrite(block, 1, got, image) != got) return IoResult::writeFailed;
  } while (got == sizeof block);
  // A read error ends the copy like the end of the file; an image cut short is no success.
  return std::ferror(bin) ? IoResult::readFailed : IoResult::ok;
}

int pack(const std::string& binFile, const std::string& mappingFile,
         const std::string& outputFile) {
  // Creating the image empties it; were it an input, that input would be gone before it is read.
  const host::FileIdentity output = host::fileIdentityOf(outputFile);
  if (host::isSameFile(output, host::fileIdentityOf(binFile)) ||
      host::isSameFile(output, host::fileIdentityOf(mappingFile))) {
    host::print(message::outputIsInput(printableName(outputFile)));
    return 1;
  }

  // All three are opened before any is checked, so the image exists, empty, after any failure.
  File bin = host::openFile(binFile, FileMode::readBinary);
  File mapping = host::openFile(mappingFile, FileMode::readText);
  File image = host::openFile(outputFile, FileMode::createReadWriteBinary);
  if (!bin) {
    host::print(message::openFailed(printableName(binFile)));
    return 1;
  }
  if (!mapping) {
    host::print(message::openFailed(printableName(mappingFile)));
    return 1;
  }
  if (!image) {
    host::print(message::createFailed(printableName(outputFile)));
    return 1;
  }

  std::string text;
  if (!image_format::readMappingText(mapping.get(), &text)) {
    host::print(message::readFailed(printableName(mappingFile)));
    return 1;
  }
  if (text.empty()) {
    host::print(message::kEmptyMapping);
    return 1;
  }

  SectionLists lists;
  std::string badToken;
  if (!image_format::readMappingList(text, &lists, &badToken)) {
    host::print(message::parseError(badToken));
    return 1;
  }

  ImageHeader header;
  if (!image_format::fillImageHeader(lists, &header)) {
    host::print(message::tooManyEntries(image_format::mappingEntryCount(lists),
                                        image_format::kMaxMappingEntries));
    return 1;
  }
  printSections(lists);

  switch (writeImage(header, bin.get(), image.get())) {
    case IoResult::ok:
      break;
    case IoResult::openFailed:
    case IoResult::readFailed:
      host::print(message::readFailed(printableName(binFile)));
      return 1;
    case IoResult::writeFailed:
      host::print(message::writeFailed(printableName(outputFile)));
      return 1;
    case IoResult::outOfMemory:
      host::print(message::kOutOfMemory);
      return 1;
  }

  bin.reset();
  mapping.reset();
  // Most of the image may still sit in the stream's buffer: only the close tells whether it landed.
  if (std::fclose(image.release()) != 0) {
    host::print(message::writeFailed(printableName(outputFile)));
    return 1;
  }
  host::print(message::kDone);
  return 0;
}

}  // namespace

void printUsage() {
  host::print(message::kBanner);
  host::print(message::kUsage);
}

int packImage(const std::string& binFile, const std::string& mappingFile,
              const std::string& outputFile) {
  try {
    return pack(binFile, mappingFile, outputFile);
  } catch (const std::bad_alloc&) {
    host::print(message::kOutOfMemory);
    return 1;
  }
}

}  // namespace imgpack
