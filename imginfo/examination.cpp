#include "examination.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "description_file.h"
#include "dictionary_match.h"
#include "file_name.h"
#include "finding.h"
#include "image_check.h"
#include "image_header_reader.h"
#include "imginfo/messages.h"
#include "json_listing.h"
#include "listing.h"
#include "mapping_list_reader.h"
#include "mapping_match.h"
#include "object_dictionary.h"
#include "out_of_memory.h"
#include "text/escape.h"

namespace imginfo {

namespace {

using host::IoResult;
using image_format::holdsMagic;
using image_format::ImageHead;

// A name as the listing shows it: in the console's characters, control characters escaped, so
// that a name cannot pass for a line of the listing.
std::string displayName(const std::string& name) {
  return text::escapeControls(host::printableName(name));
}

// The message for a file that could not be opened or read.
std::string readFailure(IoResult error, const std::string& name) {
  return error == IoResult::openFailed ? message::openFailed(displayName(name))
                                       : message::readFailed(displayName(name));
}

std::string descriptionFailure(od::DescriptionReadError error, const std::string& name) {
  switch (error) {
    case od::DescriptionReadError::openFailed:
      return message::openFailed(displayName(name));
    case od::DescriptionReadError::readFailed:
      return message::readFailed(displayName(name));
    case od::DescriptionReadError::tooLarge:
      return message::descriptionTooLarge(displayName(name));
    case od::DescriptionReadError::outOfMemory:
      break;
  }
  return std::string(message::kOutOfMemory);
}

// Reads the device description; prints why when it cannot be read or holds no object.
bool readDictionary(const std::string& name, od::ObjectDictionary* dictionary,
                    od::Diagnostics* findings, host::Output& out) {
  od::DescriptionReadError error = od::DescriptionReadError::readFailed;
  if (!od::readDescriptionFile(name, "", dictionary, findings, &error)) {
    out.print(descriptionFailure(error, name));
    return false;
  }
  if (!dictionary->objects.empty()) return true;
  // The first error tells best what the file is instead.
  for (const od::Diagnostic& finding : *findings) {
    if (finding.severity != od::Severity::error) continue;
    out.print(message::descriptionBroken(displayName(name), finding.location.line,
                                         text::escapeBytes(finding.message)));
    return false;
  }
  out.print(message::descriptionNoObjects(displayName(name)));
  return false;
}

int examine(const CommandLine& commandLine, host::Output& out) {
  const std::string& imageFile = commandLine.image;
  const std::string* mappingFile = commandLine.mapping ? &*commandLine.mapping : nullptr;
  ImageHead head;
  IoResult error = IoResult::ok;
  if (!image_format::readImageHead(imageFile, &head, &error)) {
    out.print(readFailure(error, imageFile));
    return 1;
  }

  // Read before anything is listed, so that a missing list ends the run with its one message.
  std::string mappingText;
  if (mappingFile != nullptr &&
      !image_format::readMappingFile(*mappingFile, &mappingText, &error)) {
    out.print(readFailure(error, *mappingFile));
    return 1;
  }

  // The description too: a broken one ends the run with its message, before any listing.
  od::ObjectDictionary dictionary;
  od::Diagnostics descriptionFindings;
  if (commandLine.eds &&
      !readDictionary(*commandLine.eds, &dictionary, &descriptionFindings, out)) {
    return 1;
  }

  od::Diagnostics findings;
  checkImage(head, &findings);
  if (mappingFile != nullptr && holdsMagic(head)) compareWithMapping(head, mappingText, &findings);
  std::vector<std::optional<EntryObject>> objects;
  if (commandLine.eds && holdsMagic(head)) {
    objects = matchWithDictionary(head, dictionary, descriptionFindings, &findings);
  }
  const auto* entryObjects = commandLine.eds ? &objects : nullptr;

  if (commandLine.format == ListingFormat::json) {
    const std::string mappingName = mappingFile != nullptr ? host::nameText(*mappingFile) : "";
    out.print(jsonListing(host::nameText(imageFile), head,
                          mappingFile != nullptr ? &mappingName : nullptr, findings, entryObjects));
  } else {
    out.print(listImage(displayName(imageFile), head, entryObjects));
    if (mappingFile != nullptr) out.print(message::mappingList(displayName(*mappingFile)));
    out.print(findingLines(findings));
  }
  // The listing is the product: one that did not arrive is no success.
  if (!out.flush()) return 1;
  return std::any_of(findings.begin(), findings.end(), isProblem) ? 1 : 0;
}

}  // namespace

void printUsage(host::Output& out) { out.print(message::kUsage); }

void printHelp(host::Output& out) {
  out.print(message::kUsage);
  out.print(message::kHelp);
}

void printVersion(host::Output& out) { out.print(message::kVersion); }

int examineImage(const CommandLine& commandLine, host::Output& out) {
  return host::runCatchingOutOfMemory(out, message::kOutOfMemory,
                                      [&] { return examine(commandLine, out); });
}

}  // namespace imginfo
