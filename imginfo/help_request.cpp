/*
 * Compares a lone argument with the two option names, exactly and with case; any other count gives
 * none.
 */
#include "help_request.h"

namespace imginfo {

HelpRequest helpRequest(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return HelpRequest::none;
  if (arguments[0] == "--help") return HelpRequest::help;
  if (arguments[0] == "--version") return HelpRequest::version;
  return HelpRequest::none;
}

}  // namespace imginfo
