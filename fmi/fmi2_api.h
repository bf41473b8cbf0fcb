/*
 * Describes a binary interface: the library is loaded at run time and its functions are found by
 * name, so no compiler or linker compares these declarations with the unit's own. Signatures,
 * enumerator values and the order of struct members therefore have to stay as they are. Values
 * travel as two parallel arrays, references and values, with one count for both.
 */
#pragma once

#include <cstddef>

// The C interface of an FMI 2.0 Co-Simulation unit: the types and the functions that an importer
// calls, declared here from the standard's text so that the unit's library is called by exactly
// the signatures it exports.
namespace fmi {

extern "C" {

using fmi2Component = void*;
using fmi2ComponentEnvironment = void*;
using fmi2FMUstate = void*;
using fmi2ValueReference = unsigned int;
using fmi2Real = double;
using fmi2Integer = int;
using fmi2Boolean = int;
using fmi2Char = char;
using fmi2String = const fmi2Char*;

// The values cross the library boundary as plain ints. They are not a scale of severity to the
// end: fmi2Pending is 5 but no worse than fmi2Fatal at 4, so compare with the names rather than
// with < or >.
enum fmi2Status : int {
  fmi2OK = 0,
  fmi2Warning = 1,
  fmi2Discard = 2,
  fmi2Error = 3,
  fmi2Fatal = 4,
  fmi2Pending = 5
};

// Passed to fmi2Instantiate to choose which of the two interfaces the instance is to serve.
enum fmi2Type : int { fmi2ModelExchange = 0, fmi2CoSimulation = 1 };

// An int and not a bool, because fmi2Boolean arrays are read and written through int pointers.
inline constexpr fmi2Boolean fmi2True = 1;
inline constexpr fmi2Boolean fmi2False = 0;

using fmi2CallbackLogger = void (*)(fmi2ComponentEnvironment, fmi2String instanceName,
                                    fmi2Status status, fmi2String category, fmi2String message,
                                    ...);
using fmi2CallbackAllocateMemory = void* (*)(std::size_t count, std::size_t size);
using fmi2CallbackFreeMemory = void (*)(void* object);
using fmi2StepFinished = void (*)(fmi2ComponentEnvironment, fmi2Status status);

// The unit reads the members by their position, so their order is part of the interface.
struct fmi2CallbackFunctions {
  fmi2CallbackLogger logger;
  fmi2CallbackAllocateMemory allocateMemory;
  fmi2CallbackFreeMemory freeMemory;
  // May be null when the importer takes no notice of steps that end asynchronously.
  fmi2StepFinished stepFinished;
  // Opaque to the unit, which hands it back as the logger's first argument.
  fmi2ComponentEnvironment componentEnvironment;
};

using fmi2InstantiateTYPE = fmi2Component (*)(fmi2String instanceName, fmi2Type type,
                                              fmi2String guid, fmi2String resourceLocation,
                                              const fmi2CallbackFunctions* functions,
                                              fmi2Boolean visible, fmi2Boolean loggingOn);
using fmi2FreeInstanceTYPE = void (*)(fmi2Component);
using fmi2SetupExperimentTYPE = fmi2Status (*)(fmi2Component, fmi2Boolean toleranceDefined,
                                               fmi2Real tolerance, fmi2Real startTime,
                                               fmi2Boolean stopTimeDefined, fmi2Real stopTime);
using fmi2EnterInitializationModeTYPE = fmi2Status (*)(fmi2Component);
using fmi2ExitInitializationModeTYPE = fmi2Status (*)(fmi2Component);
using fmi2TerminateTYPE = fmi2Status (*)(fmi2Component);
using fmi2GetRealTYPE = fmi2Status (*)(fmi2Component, const fmi2ValueReference[], std::size_t,
                                       fmi2Real[]);
using fmi2GetIntegerTYPE = fmi2Status (*)(fmi2Component, const fmi2ValueReference[], std::size_t,
                                          fmi2Integer[]);
using fmi2GetBooleanTYPE = fmi2Status (*)(fmi2Component, const fmi2ValueReference[], std::size_t,
                                          fmi2Boolean[]);
using fmi2SetRealTYPE = fmi2Status (*)(fmi2Component, const fmi2ValueReference[], std::size_t,
                                       const fmi2Real[]);
using fmi2SetIntegerTYPE = fmi2Status (*)(fmi2Component, const fmi2ValueReference[], std::size_t,
                                          const fmi2Integer[]);
using fmi2SetBooleanTYPE = fmi2Status (*)(fmi2Component, const fmi2ValueReference[], std::size_t,
                                          const fmi2Boolean[]);
using fmi2DoStepTYPE = fmi2Status (*)(fmi2Component, fmi2Real currentCommunicationPoint,
                                      fmi2Real communicationStepSize,
                                      fmi2Boolean noSetFMUStatePriorToCurrentPoint);

}  // extern "C"

}  // namespace fmi
