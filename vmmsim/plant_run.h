#pragma once

#include <memory>
#include <optional>
#include <string>

#include "co_simulation_unit.h"
#include "command_line.h"
#include "console.h"
#include "plant_link.h"
#include "scenario_file.h"

namespace vmmsim {

// A run's plant: the unit, started, and the observer that links it with the program. The unit
// goes, with its unpacked files, when this does.
struct PlantRun {
  std::unique_ptr<fmi::CoSimulationUnit> unit;
  std::optional<PlantLink> link;
};

// Opens --plant, reads --connect against the program's variables (a watched one added through
// the resolver) and starts the unit; the unit's messages go to standard error as it logs them.
// False with the error as a whole line.
bool openPlant(const Options& options, Variables& variables, ColumnResolver* resolver,
               host::Output& standardError, PlantRun* plant, std::string* error);

}  // namespace vmmsim
