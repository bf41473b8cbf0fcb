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

// What the drive's object dictionary says of the image's entries.
struct DictionaryMatch {
  // For each entry of readEntries, in its order: its object, or nothing for an entry the
  // dictionary does not hold.
  std::vector<std::optional<EntryObject>> objects;
  // An entry the dictionary does not hold, whose width is not its object's, or whose section
  // does not fit its object's access, each a problem of its own.
  std::vector<std::string> problems;
};

DictionaryMatch matchWithDictionary(const image_format::ImageHead& head,
                                    const od::ObjectDictionary& dictionary);

}  // namespace imginfo
