#include "display_name.h"
#include "text_escape.h"

namespace mapcheck {

std::string displayName(const std::string& name) { return od::escapeBytes(name); }

}  // namespace mapcheck
