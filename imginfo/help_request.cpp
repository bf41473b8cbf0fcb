#include "help_request.h"

#include <cstring>

namespace imginfo {

namespace {

// Compares character by character, whatever the host's character type.
bool is(const host::NativePath& argument, const char* word) {
  const std::size_t length = std::strlen(word);
  if (argument.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (argument[i] != static_cast<host::NativePath::value_type>(word[i])) return false;
  }
  return true;
}

}  // namespace

HelpRequest helpRequest(const std::vector<host::NativePath>& arguments) {
  if (arguments.size() != 1) return HelpRequest::none;
  if (is(arguments[0], "--help")) return HelpRequest::help;
  if (is(arguments[0], "--version")) return HelpRequest::version;
  return HelpRequest::none;
}

}  // namespace imginfo
