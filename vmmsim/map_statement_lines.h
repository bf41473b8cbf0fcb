#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace vmmsim {

// The line numbers of a source's map statements, per direction (input, output, in-/output) in
// the order of the statements, as the structures' members follow them.
struct MapStatementLines {
  std::vector<std::int64_t> lines[3];
};

// False when the source cannot be read to its end.
bool readMapStatementLines(std::istream& source, MapStatementLines* lines);

}  // namespace vmmsim
