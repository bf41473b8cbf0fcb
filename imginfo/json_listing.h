#pragma once

#include <string>
#include <vector>

#include "dictionary_diagnostic.h"
#include "dictionary_match.h"
#include "image_header_reader.h"

namespace imginfo {

// The version of the document's layout, its first key. It grows when a key changes its meaning or
// goes away; new keys may be added without it.
inline constexpr int kJsonSchemaVersion = 1;

// The listing as one JSON document (imginfo --format json): every header field raw and decoded,
// each entry, the fill, the program binary's size, the mapping list's name and the problems (the
// findings that are errors), as the text listing gives them. mappingName is nullptr without a
// mapping list. Bytes of the names and problems that are not UTF-8 are written as \xNN. Ends with
// a line break.
// With objects (imginfo --eds), each entry also has its object's "parameterName" and "dataType",
// both null for an entry the description does not hold; and the other findings become
// "remarks": each with its "severity" ("warning" or "note") and "text".
std::string jsonListing(const std::string& imageName, const image_format::ImageHead& head,
                        const std::string* mappingName, const od::Diagnostics& findings,
                        const std::vector<std::optional<EntryObject>>* objects = nullptr);

}  // namespace imginfo
