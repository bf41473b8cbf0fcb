#pragma once

#include <string_view>

namespace mapcheck {

// What an #include line names, as far as the generated header is concerned.
struct IncludeDirective {
  bool isInclude = false;
  bool quoted = false;        // "name", which may be a header of the user's own
  bool namesMapping = false;  // the header name's last part is mapping.h
};

// Reads a trimmed line of code: #include, #include_next or #import, with "name" or <name>.
IncludeDirective includeDirectiveOf(std::string_view trimmed);

}  // namespace mapcheck
