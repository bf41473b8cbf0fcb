#pragma once

#include <optional>
#include <vector>

#include "native_file.h"

namespace imginfo {

using host::NativePath;

enum class ListingFormat { text, json };

// What the command line asks for: imginfo [--format text|json] [--] IMAGE [MAPPING].
struct CommandLine {
  ListingFormat format = ListingFormat::text;
  NativePath image;
  std::optional<NativePath> mapping;
};

// Reads the arguments (without the program name). The option may stand before or after the names;
// after "--" every argument is a name. False for anything else imginfo does not take: a missing
// or unknown format, the option twice, no name or more than two.
bool parseCommandLine(const std::vector<NativePath>& arguments, CommandLine* commandLine);

}  // namespace imginfo
