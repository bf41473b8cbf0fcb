/*
 * Turns the outcome of a CLI11 parse, a normal return or an exception, into a Decision that asks
 * for a run only after a normal return.
 */
#include "command_line/cli_parse.h"

#include <new>

namespace command_line {

void parseArguments(CLI::App* app, const std::vector<std::string>& arguments,
                    const ProgramTexts& texts, Decision* decision) {
  *decision = Decision();
  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CLI11 derives CallForHelp and CallForVersion from ParseError, so their handlers must stay
    // first; otherwise --help would end as a usage error with exit code 2.
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    decision->output = app->help();
    return;
  } catch (const CLI::CallForVersion&) {
    decision->output = std::string(texts.version) + "\n";
    return;
  } catch (const CLI::ParseError& error) {
    decideUsageError(texts, error.what(), decision);
    return;
  } catch (const std::bad_alloc&) {
    decideUsageError(texts, texts.outOfMemory, decision);
    return;
  }
  decision->run = true;
}

void decideUsageError(const ProgramTexts& texts, const std::string& what, Decision* decision) {
  decision->run = false;
  decision->output = texts.usageError(what);
  decision->exitCode = 2;
}

}  // namespace command_line
