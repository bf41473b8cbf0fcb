#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image_header_reader.h"
#include "object_dictionary.h"

namespace imginfo {

// An entry's object as the description names it, its text as written there.
struct EntryObject {
  std::string parameterName;
  std::string dataType;  // "0x0006 UNSIGNED16"
};

// A line under the listing that counts as no problem: a warning or a note.
struct Remark {
  bool isNote = false;
  std::string text;
};

// What the drive's object dictionary says of the image's entries.
struct DictionaryMatch {
  // For each entry of readEntries, in its order: its object, or nothing for an entry the
  // dictionary does not hold.
  std::vector<std::optional<EntryObject>> objects;
  // An entry the dictionary does not hold, whose width is not its object's, or whose section
  // does not fit its object's access, each a problem of its own.
  // A fault of the description in an entry's object is a problem of the entry too.
  std::vector<std::string> problems;
  // An entry whose object cannot be mapped into a PDO; then the description's findings that
  // touch no entry, at most od::kFindingsPerCode of a code, and the count of the rest.
  std::vector<Remark> remarks;
};

// findings are those the reader gave besides the dictionary.
DictionaryMatch matchWithDictionary(const image_format::ImageHead& head,
                                    const od::ObjectDictionary& dictionary,
                                    const od::Diagnostics& findings);

}  // namespace imginfo
