#pragma once

#include <string>
#include <vector>

#include "byte_text.h"
#include "dictionary_diagnostic.h"
#include "dictionary_match.h"
#include "image_header_reader.h"

namespace imginfo {

// The header field by field, one line each: the field's name, its raw bytes in file order and
// what they mean; then one line per entry, the fill and the program binary. A field the file
// holds only in part shows the bytes there are; one beyond its end shows as missing. The name is
// printable already.
// Of a file that is no packed image (holdsMagic), only the header fields' raw bytes are listed.
// objects, when given, holds each entry's object from the device description, in the order of
// readEntries: its line gains the object's name and type.
std::string listImage(const std::string& name, const image_format::ImageHead& head,
                      const std::vector<std::optional<EntryObject>>* objects = nullptr);

// The lines under the listing: each warning and note, then each problem, in their order, then
// the count of the problems.
std::string findingLines(const od::Diagnostics& findings);

// How a header's bytes show, shared with the messages of the image format.
using image_format::hexBytes;
using image_format::magicCharacters;

}  // namespace imginfo
