/*
 * Makes a file name printable by escaping its bytes with text::escapeBytes.
 */
#include "display_name.h"
#include "text/escape.h"

namespace mapcheck {

std::string displayName(const std::string& name) { return text::escapeBytes(name); }

}  // namespace mapcheck
