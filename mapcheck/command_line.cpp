/*
 * Turns the argument list into the options of a run by way of CLI11. Most options are bound
 * straight to fields of the result, so that parsing fills them in place; the format is read as a
 * word first and converted once parsing has succeeded. When parsing ends the call, as for help or
 * a usage error, the result goes back before that conversion.
 */
#include "mapcheck/command_line.h"

#include <algorithm>
#include <map>

#include "mapcheck/messages.h"

namespace mapcheck {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  Options& options = result.options;
  std::string format = "gcc";
  const std::map<std::string, OutputFormat> formats = {
      {"gcc", OutputFormat::gcc}, {"msvc", OutputFormat::msvc}, {"json", OutputFormat::json}};

  CLI::App app(msg::kDescription, "mapcheck");
  app.set_version_flag("--version", msg::kVersion, msg::kVersionHelp);
  app.get_help_ptr()->description(msg::kHelpHelp);
  app.add_option("--eds", options.edsFile, msg::kEdsHelp)
      ->type_name("FILE")
      ->check([](const std::string& value) {
        // CLI11 takes an empty string from a check as success and any other string as the error
        // text.
        return value.empty() ? std::string(msg::kEdsEmpty) : std::string();
      });
  app.add_option("--format", format, msg::kFormatHelp)
      ->type_name("gcc|msvc|json")
      ->check([&formats](const std::string& value) {
        return formats.count(value) > 0 ? std::string() : msg::unknownFormat(value);
      });
  app.add_flag("--werror", options.warningsAreErrors, msg::kWerrorHelp);
  app.add_option("SOURCE", options.sources, msg::kSourceHelp)->type_name("FILE")->required();
  app.footer(msg::kHelpFooter);

  // CLI11 would read "--eds=" as "--eds" and take the next argument for the file; it is an empty
  // file name, up to a "--" behind which all are sources.
  std::vector<std::string> given;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (argument == "--") optionsEnded = true;
    // {"--eds=", "w.cpp"} becomes {"--eds", "", "w.cpp"}, so that the check above refuses the
    // empty name and w.cpp stays a source.
    if (!optionsEnded && argument == "--eds=") {
      given.push_back("--eds");
      given.push_back("");
    } else {
      given.push_back(argument);
    }
  }
  command_line::parseArguments(&app, given, {msg::kVersion, msg::kOutOfMemory, msg::usageError},
                               &result);
  if (!result.run) return result;
  // at() finds the word: the default "gcc" is a key, and the check on --format lets no other words
  // than keys through.
  options.format = formats.at(format);
  return result;
}

}  // namespace mapcheck
