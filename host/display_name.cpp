#include "display_name.h"

#include "file_name.h"
#include "text/escape.h"

namespace host {

// Escaped while the name is UTF-8 text; the escapes are ASCII in every code page.
std::string displayName(const std::string& name) {
  return printableName(text::escapeBytes(nameText(name)));
}

}  // namespace host
