/*
 * Escaping alone makes the name printable here; no code page conversion follows.
 */
#include "display_name.h"
#include "text/escape.h"

namespace host {

std::string displayName(const std::string& name) { return text::escapeBytes(name); }

}  // namespace host
