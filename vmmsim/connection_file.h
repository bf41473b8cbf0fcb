#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model_description.h"
#include "scenario_file.h"
#include "variable.h"

namespace vmmsim {

// One row of the connections file: a program variable into a unit's input, or a unit's output
// into a program's input or in-/output, as value * gain + offset.
struct Connection {
  bool intoUnit = false;
  std::size_t variable = 0;      // the program's, into the Variables the file is read against
  std::size_t unitVariable = 0;  // into the model description's variables
  double gain = 1;
  double offset = 0;
  bool saturate = false;  // a value past the program variable's range is held at its bound
  std::uint32_t line = 0;
};

// The longest connections file read.
inline constexpr std::size_t kMaxConnectionFileBytes = 1u << 20;

// Reads the connections file (CSV: from,to,gain,offset[,saturate]) and checks every name,
// direction and type against the program's variables and the unit before the run. A unit's
// variable may be written "plant.NAME" where the program has a variable of the same name. Each
// message is one line "FILE:LINE:COL: error: ...".
bool readConnections(std::string_view bytes, const std::string& displayName,
                     const Variables& variables, const fmi::ModelDescription& unit,
                     ColumnResolver* resolver, std::vector<Connection>* connections,
                     std::string* error);

}  // namespace vmmsim
