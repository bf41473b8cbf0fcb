#pragma once

#include <string>
#include <string_view>

namespace sourcecopy {

// The text the compiler builds in place of bindscan's build copy: a #line directive that names
// the user's source, then the build copy, each line with the blanks and tabs in front that the
// copy's trimming took from the same line of the source. Line N of the copy comes from line N of
// the source after a clean run; a line that does not match its source line stays as it is.
std::string buildSourceText(std::string_view buildCopy, std::string_view source,
                            std::string_view sourceName);

// The directive naming the source, with the name as a C string literal.
std::string lineDirective(std::string_view sourceName);

}  // namespace sourcecopy
