/*
 * Hands the path back as the name, with no conversion of its own.
 */
#include "line_name.h"

namespace sourcecopy {

std::string lineName(const host::NativePath& path) { return path; }

}  // namespace sourcecopy
