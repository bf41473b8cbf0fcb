/*
 * Carries a packer run from the file names to the exit code. packImage puts pack under the
 * out-of-memory handler; pack refuses an output that is also an input, opens the three files and
 * moves them into packOpenFiles. There the mapping list becomes section lists, the lists become
 * the header, and the header and the binary go to the image. Each step that fails prints its
 * message and returns 1, so later steps can rely on the earlier ones.
 */
#include "packer.h"

#include <cstdio>
#include <string>
#include <utility>

#include "file_identity.h"
#include "file_name.h"
#include "image_header.h"
#include "image_writer.h"
#include "imgpack/messages.h"
#include "mapping_list_reader.h"
#include "open_file.h"
#include "out_of_memory.h"

namespace imgpack {

namespace {

using host::FileMode;
using host::printableName;
using image_format::ImageHeader;
using image_format::SectionLists;

// The names are indexed in step with the lists, so both must keep the same order. An empty section
// still gets its line, with the count 0.
void printSections(host::Output& output, const SectionLists& lists) {
  for (std::size_t section = 0; section < lists.size(); ++section) {
    output.print(message::processing(lists[section].size(), image_format::kSectionNames[section]));
    for (const std::uint32_t value : lists[section]) output.print(message::value(value));
  }
}

int pack(host::Output& output, const std::string& binFile, const std::string& mappingFile,
         const std::string& outputFile) {
  // Creating the image empties it; were it an input, that input would be gone before it is read.
  const host::FileIdentity identity = host::fileIdentityOf(outputFile);
  if (host::isSameFile(identity, host::fileIdentityOf(binFile)) ||
      host::isSameFile(identity, host::fileIdentityOf(mappingFile))) {
    output.print(message::outputIsInput(printableName(outputFile)));
    return 1;
  }

  // All three are opened before any is checked, so the image exists, empty, after any failure.
  PackFile bin{{}, binFile};
  PackFile mapping{{}, mappingFile};
  PackFile image{{}, outputFile};
  const bool binOpened = host::openFile(binFile, FileMode::readBinary, &bin.file);
  const bool mappingOpened = host::openFile(mappingFile, FileMode::readText, &mapping.file);
  const bool imageCreated =
      host::openFile(outputFile, FileMode::createReadWriteBinary, &image.file);
  // When several opens failed, only the first in the order binary, mapping list, image is
  // reported.
  if (!binOpened) {
    output.print(message::openFailed(printableName(binFile)));
    return 1;
  }
  if (!mappingOpened) {
    output.print(message::openFailed(printableName(mappingFile)));
    return 1;
  }
  if (!imageCreated) {
    output.print(message::createFailed(printableName(outputFile)));
    return 1;
  }
  return packOpenFiles(output, std::move(bin), std::move(mapping), std::move(image));
}

}  // namespace

// Nothing is written to the image until the list has been read, parsed and fitted into the header,
// so a bad list leaves the image as it was opened.
int packOpenFiles(host::Output& output, PackFile bin, PackFile mapping, PackFile image) {
  std::string text;
  if (!image_format::readMappingText(mapping.file.get(), &text)) {
    output.print(message::readFailed(printableName(mapping.name)));
    return 1;
  }
  // Only a file without a single byte counts as empty: "in;" passes and gives an image whose three
  // counts are 0.
  if (text.empty()) {
    output.print(message::kEmptyMapping);
    return 1;
  }

  SectionLists lists;
  std::string badToken;
  if (!image_format::readMappingList(text, &lists, &badToken)) {
    output.print(message::parseError(badToken));
    return 1;
  }

  // Not initialised here: fillImageHeader sets every byte when it returns true and none when it
  // returns false, so the header is usable only after success.
  ImageHeader header;
  if (!image_format::fillImageHeader(lists, &header)) {
    output.print(message::tooManyEntries(image_format::mappingEntryCount(lists),
                                         image_format::kMaxMappingEntries));
    return 1;
  }
  // Comes after the limit check and before the copy: a list that is too long prints no sections,
  // while a failed copy prints its message below them.
  printSections(output, lists);

  // writeImage sets error on each false return, so this first value is never the one reported.
  ImageWriteError error = ImageWriteError::binaryReadFailed;
  if (!writeImage(header, bin.file.get(), image.file.get(), &error)) {
    switch (error) {
      case ImageWriteError::binaryReadFailed:
        output.print(message::readFailed(printableName(bin.name)));
        break;
      case ImageWriteError::imageWriteFailed:
        output.print(message::writeFailed(printableName(image.name)));
        break;
    }
    return 1;
  }

  bin.file.reset();
  mapping.file.reset();
  // Only the close tells whether the last of the image landed.
  if (std::fclose(image.file.release()) != 0) {
    // release() gave up ownership before the close, so the stream is not closed a second time on
    // return, even though fclose failed.
    output.print(message::writeFailed(printableName(image.name)));
    return 1;
  }
  // Printed last, so "done" also means that the image was closed without an error.
  output.print(message::kDone);
  return 0;
}

void printUsage(host::Output& output) {
  output.print(message::kBanner);
  output.print(message::kUsage);
}

int packImage(host::Output& output, const std::string& binFile, const std::string& mappingFile,
              const std::string& outputFile) {
  // The lambda takes in all of pack, so an allocation that fails while the list is parsed or a
  // message is built is handled here as well.
  return host::runCatchingOutOfMemory(output, message::kOutOfMemory, [&] {
    return pack(output, binFile, mappingFile, outputFile);
  });
}

}  // namespace imgpack
