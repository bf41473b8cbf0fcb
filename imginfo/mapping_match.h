#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "image_header_reader.h"

namespace imginfo {

// Compares the image's entries with the mapping list's, section by section, and names the first
// difference of each section that differs: a value, or else the number of entries. A list that
// imgpack could not read is one problem, and nothing is compared.
std::vector<std::string> compareWithMapping(const image_format::ImageHead& head,
                                            std::string_view text);

}  // namespace imginfo
