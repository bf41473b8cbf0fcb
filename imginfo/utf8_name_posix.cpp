/*
 * Hands back a copy of the name, neither checked nor converted.
 */
#include "utf8_name.h"

namespace imginfo {

std::string utf8Name(const NativePath& path) { return path; }

}  // namespace imginfo
