#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "co_simulation_unit.h"
#include "connection_file.h"
#include "cycle_observer.h"

namespace vmmsim {

// A unit's problem as vmmsim words it, without the file's name.
std::string plantProblemText(const fmi::Problem& problem, const fmi::ArchiveLimits& limits);

// The value that a unit's number gives a program variable: scaled, rounded to the nearest
// integer (0 or 1 for a Boolean), and held at the type's bounds when `saturate`. False when it
// falls outside them otherwise (or is not a number).
bool programValue(const Variable& variable, double unitValue, const Connection& connection,
                  std::uint64_t* value, double* scaled);

// The unit in a loop with the program. Before each cycle the unit's outputs, as the last step
// left them, become the program's inputs; after it, the program's outputs are set on the unit and
// the unit steps one cycle time. So the program sees the plant one cycle late, as a drive sees
// its sensors. Observed before the stimulus, so that a stimulus cell wins over the unit.
class PlantLink : public CycleObserver {
 public:
  PlantLink(fmi::CoSimulationUnit& unit, const Variables& variables,
            std::vector<Connection> connections, double cycleTime, std::string plantName,
            std::string connectName)
      : unit_(unit),
        variables_(variables),
        connections_(std::move(connections)),
        cycleTime_(cycleTime),
        plantName_(std::move(plantName)),
        connectName_(std::move(connectName)) {}

  LoopAction beforeCycle(std::uint64_t cycle, CycleInputs& inputs) override;
  LoopAction afterCycle(const CycleSnapshot& snapshot) override;
  void endRun(const RunEnd& end) override;
  std::string failure() const override { return failure_; }

 private:
  LoopAction failUnit(std::uint64_t cycle, const fmi::Problem& problem);

  fmi::CoSimulationUnit& unit_;
  const Variables& variables_;
  std::vector<Connection> connections_;
  double cycleTime_;
  std::string plantName_;
  std::string connectName_;
  std::string failure_;
};

}  // namespace vmmsim
