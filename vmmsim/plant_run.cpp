/*
 * Prepares a plant for a run in a fixed order: open the unit, check its step size, read the
 * connections, start the unit, and only then create the link. Each step that fails fills *error
 * and returns false, leaving plant->link unset.
 */
#include "plant_run.h"

#include <cmath>
#include <vector>

#include "vmmsim/messages.h"
#include "whole_file.h"

namespace vmmsim {

// The link keeps references to the unit and to `variables`, so both must outlive it.
bool openPlant(const Options& options, Variables& variables, ColumnResolver* resolver,
               host::Output& standardError, PlantRun* plant, std::string* error) {
  const fmi::ArchiveLimits limits;
  fmi::Problem problem;
  // Holds standardError by reference, so that must outlive the unit's last message.
  auto log = [&standardError](const fmi::LogMessage& m) {
    standardError.print(msg::plantLog(m.instance, m.category, m.message));
  };
  if (!fmi::CoSimulationUnit::open(options.plant, limits, log, &plant->unit, &problem)) {
    *error = msg::fileError(options.plant, plantProblemText(problem, limits));
    return false;
  }
  // The step sizes below are compared with a relative tolerance: a cycle time of 0.01 accepts a
  // difference up to 1e-11, which absorbs decimal rounding.
  const fmi::ModelDescription& description = plant->unit->description();
  // A unit that steps by a size of its own only takes that one.
  if (description.defaultStepSize && !description.canHandleVariableCommunicationStepSize &&
      std::fabs(*description.defaultStepSize - options.cycleTime) >
          1e-9 * std::fabs(options.cycleTime)) {
    *error = msg::fileError(
        options.plant, msg::plantStepMismatch(options.cycleTime, *description.defaultStepSize));
    return false;
  }
  std::vector<unsigned char> bytes;
  host::WholeFileError readError = host::WholeFileError::openFailed;
  if (!host::readWholeFile(options.connect, kMaxConnectionFileBytes, &bytes, &readError)) {
    *error = msg::fileError(options.connect,
                            msg::wholeFileError(readError, msg::tooLarge(kMaxConnectionFileBytes,
                                                                         "a connections file")));
    return false;
  }
  std::vector<Connection> connections;
  // A view into `bytes`, with no terminating zero; `bytes` must stay unchanged until the
  // connections are read.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Needs the description to look up the unit's variables, and comes before start() so that a bad
  // connections file is reported without starting the unit.
  if (!readConnections(text, options.connect, variables, description, resolver, &connections,
                       error))
    return false;
  const double startTime = description.defaultStartTime.value_or(0.0);
  if (!plant->unit->start(
          description.modelIdentifier, startTime, [](fmi::Problem*) { return true; }, &problem)) {
    *error = msg::fileError(options.plant, plantProblemText(problem, limits));
    return false;
  }
  plant->link.emplace(*plant->unit, variables, std::move(connections), options.cycleTime,
                      options.plant, options.connect);
  return true;
}

}  // namespace vmmsim
