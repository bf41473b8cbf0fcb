#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dictionary_diagnostic.h"
#include "image_header_reader.h"
#include "object_dictionary.h"

namespace imginfo {

// An entry's object as the description names it, its text as written there.
struct EntryObject {
  std::string parameterName;
  std::string dataType;  // "0x0006 UNSIGNED16"
};

// What the drive's object dictionary says of the image's entries. Returns each entry's object,
// for each entry of readEntries in its order, or nothing for an entry the dictionary does not
// hold. Appends the findings, entry by entry:
// - a problem for an entry the dictionary does not hold, whose width is not its object's, or
//   whose section does not fit its object's access; a fault of the description in an entry's
//   object is a problem of the entry too;
// - a warning for an entry whose object cannot be mapped into a PDO;
// then the description's own findings (descriptionFindings, those the reader gave besides the
// dictionary, and the faults of objects no entry maps) as warnings and notes, at most
// od::kFindingsPerCode of a code, and a note with the count of the rest.
std::vector<std::optional<EntryObject>> matchWithDictionary(
    const image_format::ImageHead& head, const od::ObjectDictionary& dictionary,
    const od::Diagnostics& descriptionFindings, od::Diagnostics* findings);

}  // namespace imginfo
