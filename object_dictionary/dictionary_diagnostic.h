#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace od {

enum class Severity { error, warning, note };

// A place in a file: 1-based line and 1-based byte column. Line 0 stands for the file as a
// whole, column 0 for the line as a whole.
struct Location {
  std::string file;
  std::int64_t line = 0;
  std::int64_t column = 0;
};

struct Note {
  Location location;
  std::string message;
};

// One finding, built whole where it is found and printed by the driver alone.
struct Diagnostic {
  Location location;
  Severity severity = Severity::error;
  std::string code;  // stable, kebab case
  std::string message;
  std::vector<Note> notes;
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace od
