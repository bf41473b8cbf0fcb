#include "imginfo/command_line.h"

#include <cstring>

namespace imginfo {

namespace {

// Whether the argument begins with the ASCII text, whatever the host's character type.
bool startsWith(const NativePath& argument, const char* text) {
  const std::size_t length = std::strlen(text);
  if (argument.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (argument[i] != static_cast<NativePath::value_type>(text[i])) return false;
  }
  return true;
}

bool is(const NativePath& argument, const char* text) {
  return argument.size() == std::strlen(text) && startsWith(argument, text);
}

bool readFormat(const NativePath& word, ListingFormat* format) {
  if (is(word, "text")) {
    *format = ListingFormat::text;
  } else if (is(word, "json")) {
    *format = ListingFormat::json;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parseCommandLine(const std::vector<NativePath>& arguments, CommandLine* commandLine) {
  static const char kFormatEquals[] = "--format=";
  static const char kEdsEquals[] = "--eds=";
  std::vector<NativePath> names;
  bool formatGiven = false;
  bool namesOnly = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const NativePath& argument = arguments[at];
    NativePath word;
    if (namesOnly) {
      names.push_back(argument);
      continue;
    }
    if (is(argument, "--")) {
      namesOnly = true;
      continue;
    }
    if (is(argument, "--eds") || startsWith(argument, kEdsEquals)) {
      if (commandLine->eds) return false;
      if (is(argument, "--eds")) {
        if (++at == arguments.size()) return false;
        commandLine->eds = arguments[at];
      } else {
        commandLine->eds = argument.substr(sizeof kEdsEquals - 1);
      }
      if (commandLine->eds->empty()) return false;
      continue;
    }
    if (is(argument, "--format")) {
      if (++at == arguments.size()) return false;
      word = arguments[at];
    } else if (startsWith(argument, kFormatEquals)) {
      word = argument.substr(sizeof kFormatEquals - 1);
    } else {
      names.push_back(argument);
      continue;
    }
    if (formatGiven || !readFormat(word, &commandLine->format)) return false;
    formatGiven = true;
  }
  if (names.empty() || names.size() > 2) return false;
  commandLine->image = names[0];
  if (names.size() == 2) commandLine->mapping = names[1];
  return true;
}

}  // namespace imginfo
