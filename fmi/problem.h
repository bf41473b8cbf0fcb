#pragma once

#include <string>

namespace fmi {

// Why a unit could not be unpacked, read, loaded or run. The importer's caller words it; `detail`
// is what the sentence names (an entry, a function, the XML parser's reason), as found.
enum class ProblemKind {
  cannotOpenArchive,  // detail: libzip's reason
  notArchive,         // not a zip file
  unsafeEntryName,    // detail: the entry's name (.., absolute, empty component)
  linkEntry,          // detail: the entry's name
  entryTooLarge,      // detail: the entry's name
  archiveTooLarge,    // the entries together
  tooManyEntries,
  damagedEntry,           // detail: the entry's name
  cannotCreateDirectory,  // the private directory, or one inside it
  cannotWrite,            // detail: the entry's name
  noModelDescription,
  notXml,   // detail: the parser's reason and place
  notFmi2,  // detail: the fmiVersion found
  noCoSimulation,
  noModelIdentifier,
  badAttribute,             // detail: the variable's name and the attribute
  duplicateValueReference,  // detail: the variable's name
  duplicateName,            // detail: the variable's name
  noBinary,                 // detail: the path inside the unit
  cannotLoad,               // detail: the loader's reason
  missingFunction,          // detail: the function's name
  instantiateFailed,
  callFailed,  // detail: the function's name; status holds its status
};

struct Problem {
  ProblemKind kind = ProblemKind::cannotOpenArchive;
  std::string detail;
  int status = 0;           // the fmi2Status of a call that failed
  std::string unitMessage;  // what the unit logged last before it failed, if anything
};

}  // namespace fmi
