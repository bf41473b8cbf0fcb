#pragma once

#include <string_view>

#include "dictionary_diagnostic.h"
#include "image_header_reader.h"

namespace imginfo {

// Compares the image's entries with the mapping list's, section by section, and appends the first
// difference of each section that differs as a problem: a value, or else the number of entries. A
// list that imgpack could not read is one problem, and nothing is compared.
void compareWithMapping(const image_format::ImageHead& head, std::string_view text,
                        od::Diagnostics* findings);

}  // namespace imginfo
