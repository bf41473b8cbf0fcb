/*
 * Sorts the arguments in one pass into options, which are stored at once, and names, which are
 * collected and counted at the end. On a false result the CommandLine may therefore be partly
 * filled.
 */
#include "imginfo/command_line.h"

namespace imginfo {

namespace {

bool startsWith(const std::string& argument, const std::string& text) {
  return argument.compare(0, text.size(), text) == 0;
}

bool readFormat(const std::string& word, ListingFormat* format) {
  if (word == "text") {
    *format = ListingFormat::text;
  } else if (word == "json") {
    *format = ListingFormat::json;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parseCommandLine(const std::vector<std::string>& arguments, CommandLine* commandLine) {
  static const char kFormatEquals[] = "--format=";
  static const char kEdsEquals[] = "--eds=";
  std::vector<std::string> names;
  bool formatGiven = false;
  bool namesOnly = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    std::string word;
    if (namesOnly) {
      names.push_back(argument);
      continue;
    }
    if (argument == "--") {
      namesOnly = true;
      continue;
    }
    if (argument == "--eds" || startsWith(argument, kEdsEquals)) {
      // An eds already set counts as a repeated option, so the caller must pass a CommandLine
      // without one.
      if (commandLine->eds) return false;
      if (argument == "--eds") {
        // The next argument is taken as it stands, even if it looks like an option.
        if (++at == arguments.size()) return false;
        commandLine->eds = arguments[at];
      } else {
        // sizeof counts the closing zero, hence the minus 1.
        commandLine->eds = argument.substr(sizeof kEdsEquals - 1);
      }
      if (commandLine->eds->empty()) return false;
      continue;
    }
    if (argument == "--format") {
      if (++at == arguments.size()) return false;
      word = arguments[at];
    } else if (startsWith(argument, kFormatEquals)) {
      word = argument.substr(sizeof kFormatEquals - 1);
    } else {
      // Unknown spellings such as "-f" or "--formats" are not refused but taken as names.
      names.push_back(argument);
      continue;
    }
    if (formatGiven || !readFormat(word, &commandLine->format)) return false;
    formatGiven = true;
  }
  // Only now is the number of names known, since options may stand between them.
  if (names.empty() || names.size() > 2) return false;
  commandLine->image = names[0];
  if (names.size() == 2) commandLine->mapping = names[1];
  return true;
}

}  // namespace imginfo
