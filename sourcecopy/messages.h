/*
 * Holds the program's message texts: fixed ones as constants, those that name a file built by
 * functions.
 */
#pragma once

#include <string>

namespace sourcecopy::msg {

inline constexpr const char* kUsage = "usage: sourcecopy BUILD_COPY SOURCE OUTPUT";
inline constexpr const char* kOutOfMemory = "sourcecopy: out of memory\n";

// Names as host::printableName gives them.
inline std::string cannotRead(const std::string& file) { return "sourcecopy: cannot read " + file; }
inline std::string cannotWrite(const std::string& file) {
  return "sourcecopy: cannot write " + file;
}
// `input` is "build copy" or "source".
inline std::string outputIsInput(const std::string& output, const std::string& input,
                                 const std::string& inputFile) {
  // With "a.cpp" as both files and kSource this gives "sourcecopy: the output a.cpp is the source
  // a.cpp: it would be overwritten".
  return "sourcecopy: the output " + output + " is the " + input + " " + inputFile +
         ": it would be overwritten";
}
// Worded to fit behind "is the" in outputIsInput.
inline constexpr const char* kBuildCopy = "build copy";
inline constexpr const char* kSource = "source";

}  // namespace sourcecopy::msg
