#pragma once

#include <string_view>

namespace mapcheck {

// Whether the name declares exactly one member: a letter or "_", then letters, digits and "_".
// Letters beyond ASCII count when they are well-formed UTF-8, as the compilers take them.
bool isIdentifier(std::string_view name);

// Keywords and alternative tokens of C++ up to C++20, none of which can name a member.
bool isKeyword(std::string_view name);

// Object-like macros of the generated header's <stdint.h>, such as INT8_MAX, which the
// preprocessor would put in place of a member's name.
bool isHeaderMacro(std::string_view name);

}  // namespace mapcheck
