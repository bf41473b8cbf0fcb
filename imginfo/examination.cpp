#include "examination.h"

#include <new>
#include <string>
#include <vector>

#include "console.h"
#include "description_file.h"
#include "dictionary_match.h"
#include "image_check.h"
#include "image_header_reader.h"
#include "imginfo/messages.h"
#include "json_listing.h"
#include "listing.h"
#include "mapping_list_reader.h"
#include "mapping_match.h"
#include "object_dictionary.h"
#include "text/escape.h"
#include "utf8_name.h"

namespace imginfo {

namespace {

using host::IoResult;
using host::NativePath;
using image_format::holdsMagic;
using image_format::ImageHead;
using image_format::readImageHead;

// A name as the listing shows it: in the console's characters, control characters escaped, so
// that a name cannot pass for a line of the listing.
std::string displayName(const NativePath& name) {
  return text::escapeControls(host::printableName(name));
}

// The message for a file that could not be opened or read; nothing when it could.
bool printReadFailure(IoResult result, const NativePath& name) {
  switch (result) {
    case IoResult::ok:
      return false;
    case IoResult::openFailed:
      host::print(message::openFailed(displayName(name)));
      return true;
    case IoResult::readFailed:
    case IoResult::writeFailed:
      host::print(message::readFailed(displayName(name)));
      return true;
    case IoResult::outOfMemory:
      host::print(message::kOutOfMemory);
      return true;
  }
  return true;
}

// Reads the device description; prints why when it cannot be read or holds no object.
bool readDictionary(const NativePath& name, od::ObjectDictionary* dictionary,
                    od::Diagnostics* findings) {
  switch (od::readDescriptionFile(name, "", dictionary, findings)) {
    case od::DescriptionRead::ok:
      break;
    case od::DescriptionRead::openFailed:
      return !printReadFailure(IoResult::openFailed, name);
    case od::DescriptionRead::readFailed:
      return !printReadFailure(IoResult::readFailed, name);
    case od::DescriptionRead::outOfMemory:
      return !printReadFailure(IoResult::outOfMemory, name);
    case od::DescriptionRead::tooLarge:
      host::print(message::descriptionTooLarge(displayName(name)));
      return false;
  }
  if (!dictionary->objects.empty()) return true;
  // The first error tells best what the file is instead.
  for (const od::Diagnostic& finding : *findings) {
    if (finding.severity != od::Severity::error) continue;
    host::print(message::descriptionBroken(displayName(name), finding.location.line,
                                           text::escapeBytes(finding.message)));
    return false;
  }
  host::print(message::descriptionNoObjects(displayName(name)));
  return false;
}

int examine(const CommandLine& commandLine) {
  const NativePath& imageFile = commandLine.image;
  const NativePath* mappingFile = commandLine.mapping ? &*commandLine.mapping : nullptr;
  ImageHead head;
  if (printReadFailure(readImageHead(imageFile, &head), imageFile)) return 1;

  // Read before anything is listed, so that a missing list ends the run with its one message.
  std::string mappingText;
  if (mappingFile != nullptr &&
      printReadFailure(image_format::readMappingFile(*mappingFile, &mappingText), *mappingFile)) {
    return 1;
  }

  // The description too: a broken one ends the run with its message, before any listing.
  od::ObjectDictionary dictionary;
  od::Diagnostics descriptionFindings;
  if (commandLine.eds && !readDictionary(*commandLine.eds, &dictionary, &descriptionFindings)) {
    return 1;
  }

  std::vector<std::string> problems = checkImage(head);
  if (mappingFile != nullptr && holdsMagic(head)) {
    for (std::string& problem : compareWithMapping(head, mappingText)) {
      problems.push_back(std::move(problem));
    }
  }
  DictionaryMatch match;
  if (commandLine.eds && holdsMagic(head)) {
    match = matchWithDictionary(head, dictionary, descriptionFindings);
    for (std::string& problem : match.problems) problems.push_back(std::move(problem));
  }

  if (commandLine.format == ListingFormat::json) {
    const std::string mappingName = mappingFile != nullptr ? host::utf8Name(*mappingFile) : "";
    host::print(jsonListing(
        host::utf8Name(imageFile), head, mappingFile != nullptr ? &mappingName : nullptr, problems,
        commandLine.eds ? &match.objects : nullptr, commandLine.eds ? &match.remarks : nullptr));
  } else {
    host::print(
        listImage(displayName(imageFile), head, commandLine.eds ? &match.objects : nullptr));
    if (mappingFile != nullptr) host::print(message::mappingList(displayName(*mappingFile)));
    for (const Remark& remark : match.remarks) {
      host::print(remark.isNote ? message::note(remark.text) : message::warning(remark.text));
    }
    for (const std::string& problem : problems) host::print(message::problem(problem));
    host::print(message::problems(problems.size()));
  }
  // The listing is the product: one that did not arrive is no success.
  if (!host::flushOutput()) return 1;
  return problems.empty() ? 0 : 1;
}

}  // namespace

void printUsage() { host::print(message::kUsage); }

void printHelp() {
  host::print(message::kUsage);
  host::print(message::kHelp);
}

void printVersion() { host::print(message::kVersion); }

int examineImage(const CommandLine& commandLine) {
  try {
    return examine(commandLine);
  } catch (const std::bad_alloc&) {
    host::print(message::kOutOfMemory);
    return 1;
  }
}

}  // namespace imginfo
