#pragma once

#include <string>
#include <utility>

#include "dictionary_diagnostic.h"

namespace imginfo {

// What imginfo finds, as od::Diagnostic values: an error is a problem, which fails the run; a
// warning or a note is a line under the listing that counts as no problem. The sentence is the
// whole text of the line, without its "problem: ", "warning: " or "note: "; the place is the file
// as a whole.
inline od::Diagnostic finding(od::Severity severity, const char* code, std::string sentence) {
  od::Diagnostic diagnostic;
  diagnostic.severity = severity;
  diagnostic.code = code;
  diagnostic.message = std::move(sentence);
  return diagnostic;
}

inline od::Diagnostic problem(const char* code, std::string sentence) {
  return finding(od::Severity::error, code, std::move(sentence));
}

inline bool isProblem(const od::Diagnostic& finding) {
  return finding.severity == od::Severity::error;
}

}  // namespace imginfo
