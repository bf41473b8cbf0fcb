#pragma once

#include <optional>
#include <string>
#include <vector>

namespace imginfo {

enum class ListingFormat { text, json };

// What the command line asks for: imginfo [--format text|json] [--eds FILE] [--] IMAGE [MAPPING].
// The names are UTF-8, as host/ opens them.
struct CommandLine {
  ListingFormat format = ListingFormat::text;
  std::string image;
  std::optional<std::string> mapping;
  std::optional<std::string> eds;  // the drive's device description, to check the entries against
};

// Reads the arguments (without the program name). The options may stand before or after the names;
// after "--" every argument is a name. False for anything else imginfo does not take: a missing
// or unknown format, an --eds without its file, an option twice, no name or more than two.
bool parseCommandLine(const std::vector<std::string>& arguments, CommandLine* commandLine);

}  // namespace imginfo
