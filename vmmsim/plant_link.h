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
        connectName_(std::move(connectName)) {
    findOutputs();
  }

  // The unit's outputs (Real, Integer or Boolean, in the model description's order), for the
  // trace and the plot, which show them as "plant.NAME".
  const std::vector<std::size_t>& outputVariables() const { return outputs_; }
  // Reads every output after each step from now on, into outputValues(), as the step left them.
  // Not by default: a run that shows none should not pay for them.
  void showOutputs() { showOutputs_ = true; }
  const std::vector<double>& outputValues() const { return outputValues_; }

  LoopAction beforeCycle(std::uint64_t cycle, CycleInputs& inputs) override;
  LoopAction afterCycle(const CycleSnapshot& snapshot) override;
  void endRun(const RunEnd& end) override;
  std::string failure() const override { return failure_; }

 private:
  LoopAction failUnit(std::uint64_t cycle, const fmi::Problem& problem);
  void findOutputs();

  fmi::CoSimulationUnit& unit_;
  const Variables& variables_;
  std::vector<Connection> connections_;
  double cycleTime_;
  std::string plantName_;
  std::string connectName_;
  std::string failure_;
  std::vector<std::size_t> outputs_;
  std::vector<double> outputValues_;
  bool showOutputs_ = false;
};

}  // namespace vmmsim
