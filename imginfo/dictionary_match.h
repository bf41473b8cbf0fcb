#pragma once

#include <string>
#include <vector>

#include "image_head.h"
#include "object_dictionary.h"

namespace imginfo {

// What the drive's object dictionary says of the image's entries.
struct DictionaryMatch {
  // For each entry of readEntries, in its order: what its line gains (the object's ParameterName
  // and DataType), or nothing for an entry the dictionary does not hold.
  std::vector<std::string> entryNotes;
  // An entry the dictionary does not hold, whose width is not its object's, or whose section
  // does not fit its object's access, each a problem of its own.
  std::vector<std::string> problems;
};

DictionaryMatch matchWithDictionary(const ImageHead& head, const od::ObjectDictionary& dictionary);

}  // namespace imginfo
