/*
 * Joins a directory and a name with one backslash: "src" and "build.cpp" give "src\build.cpp".
 */
#include "host_path.h"

std::string pathInDirectory(const std::string& directory, const std::string& name) {
  return directory + '\\' + name;
}
