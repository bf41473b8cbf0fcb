#pragma once

#include <optional>
#include <vector>

#include "native_file.h"

namespace imginfo {

using host::NativePath;

enum class ListingFormat { text, json };

// What the command line asks for: imginfo [--format text|json] [--eds FILE] [--] IMAGE [MAPPING].
struct CommandLine {
  ListingFormat format = ListingFormat::text;
  NativePath image;
  std::optional<NativePath> mapping;
  std::optional<NativePath> eds;  // the drive's device description, to check the entries against
};

// Reads the arguments (without the program name). The options may stand before or after the names;
// after "--" every argument is a name. False for anything else imginfo does not take: a missing
// or unknown format, an --eds without its file, an option twice, no name or more than two.
bool parseCommandLine(const std::vector<NativePath>& arguments, CommandLine* commandLine);

}  // namespace imginfo
