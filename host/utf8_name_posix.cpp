/*
 * Returns the bytes untouched, without checking that they are valid UTF-8.
 */
#include "utf8_name.h"

namespace host {

std::string utf8Name(const NativePath& path) { return path; }

}  // namespace host
