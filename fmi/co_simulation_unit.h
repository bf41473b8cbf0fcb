#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fmi2_api.h"
#include "model_description.h"
#include "private_directory.h"
#include "problem.h"
#include "shared_library.h"
#include "unit_archive.h"

namespace fmi {

// A message the unit logged, as it gave it.
struct LogMessage {
  std::string instance;
  int status = 0;  // an fmi2Status
  std::string category;
  std::string message;
};
using LogSink = std::function<void(const LogMessage&)>;

// The function pointers a Co-Simulation run calls.
struct CoSimulationFunctions {
  fmi2InstantiateTYPE instantiate = nullptr;
  fmi2FreeInstanceTYPE freeInstance = nullptr;
  fmi2SetupExperimentTYPE setupExperiment = nullptr;
  fmi2EnterInitializationModeTYPE enterInitializationMode = nullptr;
  fmi2ExitInitializationModeTYPE exitInitializationMode = nullptr;
  fmi2TerminateTYPE terminate = nullptr;
  fmi2GetRealTYPE getReal = nullptr;
  fmi2GetIntegerTYPE getInteger = nullptr;
  fmi2GetBooleanTYPE getBoolean = nullptr;
  fmi2SetRealTYPE setReal = nullptr;
  fmi2SetIntegerTYPE setInteger = nullptr;
  fmi2SetBooleanTYPE setBoolean = nullptr;
  fmi2DoStepTYPE doStep = nullptr;
};

// An FMI 2.0 Co-Simulation unit: unpacked into a private directory, its model description read,
// its library loaded, then run through the standard's sequence. When the object goes, the
// instance is terminated and freed (as far as its last status allows), the library unloaded and
// the directory removed.
class CoSimulationUnit {
 public:
  ~CoSimulationUnit();
  CoSimulationUnit(const CoSimulationUnit&) = delete;
  CoSimulationUnit& operator=(const CoSimulationUnit&) = delete;

  // Unpacks and loads the .fmu; nothing of it is left on disk after a failure.
  static bool open(const std::string& path, const ArchiveLimits& limits, LogSink log,
                   std::unique_ptr<CoSimulationUnit>* unit, Problem* problem);

  const ModelDescription& description() const { return description_; }

  // fmi2Instantiate, fmi2SetupExperiment and the initialization mode. `beforeExit` sets what
  // must be set inside the initialization mode (the inputs' first values).
  bool start(const std::string& instanceName, double startTime,
             const std::function<bool(Problem*)>& beforeExit, Problem* problem);

  // One variable's value, a Boolean as 0 or 1 and an Integer exactly.
  bool set(const ScalarVariable& variable, double value, Problem* problem);
  bool get(const ScalarVariable& variable, double* value, Problem* problem);
  bool doStep(double time, double step, Problem* problem);

  // fmi2Terminate and fmi2FreeInstance; also done when the object goes.
  bool finish(Problem* problem);

 private:
  CoSimulationUnit() = default;
  bool check(fmi2Status status, const char* function, Problem* problem);
  static void logger(fmi2ComponentEnvironment environment, fmi2String instance, fmi2Status status,
                     fmi2String category, fmi2String message, ...);

  // In this order, so that the library goes before its directory.
  PrivateDirectory directory_;
  ModelDescription description_;
  SharedLibrary library_;
  CoSimulationFunctions functions_;
  fmi2CallbackFunctions callbacks_{};
  fmi2Component instance_ = nullptr;
  bool errored_ = false;  // after fmi2Error only fmi2FreeInstance may follow
  bool fatal_ = false;    // after fmi2Fatal nothing may
  LogSink log_;
  std::string lastMessage_;
};

}  // namespace fmi
