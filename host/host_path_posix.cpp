/*
 * Joins with one slash whatever the directory ends in: "a/" and "b" give "a//b".
 */
#include "host_path.h"

namespace host {

std::string pathInDirectory(const std::string& directory, const std::string& name) {
  return directory + '/' + name;
}

}  // namespace host
