// The FMI 2.0 Co-Simulation functions of a unit built by vmm_add_plant(), compiled into each
// unit beside the user's model (vmm/plant.h), and the modelDescription.xml that the build writes
// from the model's declarations (vmm_plant_describe.cpp), so that the two cannot disagree.

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "fmi2_api.h"
#include "vmm/plant.h"

#ifndef VMM_PLANT_IDENTIFIER
#error "vmm_add_plant() defines VMM_PLANT_IDENTIFIER, the unit's model identifier"
#endif

// C linkage keeps each exported name unmangled, since an importer looks the functions up by their
// plain FMI names. The default visibility keeps them exported even when the rest of the unit is
// compiled with hidden symbols.
#define VMM_PLANT_EXPORT extern "C" __attribute__((visibility("default")))

using namespace fmi;

namespace {

using Variable = vmm::Plant::Variable;
using Causality = vmm::Plant::Causality;
using Type = vmm::Plant::Type;

// These words go both into the XML and into the hash of guidOf(), so changing one also changes the
// GUID of each model that uses it. The switch has no default, so that a compiler can warn about an
// enumerator without a case; the last return only serves a value outside the enumeration.
const char* causalityWord(Causality causality) {
  switch (causality) {
    case Causality::parameter:
      return "parameter";
    case Causality::input:
      return "input";
    case Causality::output:
      return "output";
    case Causality::local:
      return "local";
  }
  return "local";
}

const char* typeWord(Type type) {
  switch (type) {
    case Type::real:
      return "Real";
    case Type::integer:
      return "Integer";
    case Type::boolean:
      return "Boolean";
  }
  return "Real";
}

// Integer and Boolean variables cannot be continuous; a parameter is fixed after initialization.
const char* variabilityWord(const Variable& variable) {
  // The causality is tested before the type, so a Real parameter such as "inertia" becomes "fixed"
  // and not "continuous".
  if (variable.causality == Causality::parameter) return "fixed";
  return variable.type == Type::real ? "continuous" : "discrete";
}

// Writes the start value in the notation of the variable's own type. Variable::start is a double
// for all three types: a Boolean was stored as 1 or 0, and a 32-bit int passes through a double
// without loss.
std::string startText(const Variable& variable) {
  if (variable.type == Type::boolean) return variable.start != 0 ? "true" : "false";
  char text[32];
  if (variable.type == Type::integer) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(variable.start));
  } else {
    // The shortest form that reads back as the same double.
    for (int digits = 15; digits <= 17; ++digits) {
      // 0.1 already reads back from 15 digits and is written as "0.1". The sum 0.1 + 0.2 needs all
      // 17 and becomes "0.30000000000000004". 17 significant digits are enough for any finite
      // double, so the loop needs no further fallback.
      std::snprintf(text, sizeof text, "%.*g", digits, variable.start);
      if (std::strtod(text, nullptr) == variable.start) break;
    }
  }
  return text;
}

// Escapes text for an attribute value in double quotes, so an apostrophe may stay as it is.
// Working character by character in one pass keeps the '&' of an inserted entity from being
// escaped again: "a<b" gives "a&lt;b".
std::string xmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The same declarations give the same GUID, so that a unit refuses a description of another
// build of the model.
std::string guidOf(const std::vector<Variable>& variables) {
  // Two FNV-1a hashes of different seeds make the GUID's 128 bits.
  std::uint64_t hash[2] = {14695981039346656037ull, 0x6c62272e07bb0142ull};
  auto mix = [&hash](const std::string& text) {
    for (std::uint64_t& h : hash) {
      for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
      // The byte 0xff ends each text and does not occur in valid UTF-8. Without it the texts "ab",
      // "c" and "a", "bc" would feed the same bytes to the hash and give the same GUID.
      h = (h ^ 0xff) * 1099511628211ull;
    }
  };
  mix(VMM_PLANT_IDENTIFIER);
  // Name, causality, type and the order of the declarations count; start values and descriptions
  // do not. The order matters because a variable's position is its value reference: swapping two
  // declarations has to invalidate an older description.
  for (const Variable& variable : variables) {
    mix(variable.name);
    mix(causalityWord(variable.causality));
    mix(typeWord(variable.type));
  }
  char text[48];
  // The 32 digits are grouped 8-4-4-4-12. The first hash fills the first three groups with its 32,
  // 16 and 16 bits, the second one the last two with 16 and 48 bits. With four hyphens and two
  // braces that makes 38 characters, which fit the buffer.
  std::snprintf(text, sizeof text,
                "{%08" PRIx64 "-%04" PRIx64 "-%04" PRIx64 "-%04" PRIx64 "-%012" PRIx64 "}",
                hash[0] >> 32, (hash[0] >> 16) & 0xffff, hash[0] & 0xffff, hash[1] >> 48,
                hash[1] & std::uint64_t{0xffffffffffff});
  return text;
}

}  // namespace

namespace vmm_plant {

// Whether the model's declarations make a unit: names given once, not empty and without control
// characters (the importers match them as written).
bool checkDeclarations(const vmm::Plant& plant, std::string* error) {
  // Runs twice in a model's life: in the describing program, where a failure stops the build, and
  // again in fmi2Instantiate() on the new model. The first offending declaration ends the check,
  // and error is written only when the result is false.
  std::set<std::string> names;
  for (const Variable& variable : plant.variables()) {
    if (variable.name.empty()) {
      *error = "a variable has no name";
      return false;
    }
    // The unsigned type matters: where char is signed, the bytes of a UTF-8 letter such as "é"
    // would be negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : variable.name) {
      if (c < 0x20 || c == 0x7f) {
        *error = "the variable name '" + variable.name + "' holds a control character";
        return false;
      }
    }
    if (!names.insert(variable.name).second) {
      *error = "the variable " + variable.name + " is declared twice";
      return false;
    }
  }
  return true;
}

// Builds the whole document in memory in one pass over the declarations. VMM_PLANT_IDENTIFIER has
// to be a string literal, because it is joined to its neighbours by the compiler's concatenation
// of adjacent literals.
std::string modelDescription(const vmm::Plant& plant) {
  const std::vector<Variable>& variables = plant.variables();
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<fmiModelDescription fmiVersion=\"2.0\" modelName=\"" VMM_PLANT_IDENTIFIER "\" guid=\"" +
      guidOf(variables) +
      "\" generationTool=\"vmm_add_plant\" variableNamingConvention=\"flat\">\n"
      "  <CoSimulation modelIdentifier=\"" VMM_PLANT_IDENTIFIER
      "\" canHandleVariableCommunicationStepSize=\"true\" canNotUseMemoryManagementFunctions="
      "\"true\"/>\n"
      "  <ModelVariables>\n";
  // The outputs are gathered during the pass over the variables, since their list belongs in
  // ModelStructure, which follows the end of ModelVariables.
  std::string outputs;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Variable& variable = variables[i];
    // Inputs take no initial; the others are exact, so that each carries its start.
    const char* initial = variable.causality == Causality::input ? "" : " initial=\"exact\"";
    // The value reference is the index in variables(), and variableOf() uses it as that index
    // again. Any other numbering here would make the importer read and write the wrong members.
    xml += "    <ScalarVariable name=\"" + xmlText(variable.name) + "\" valueReference=\"" +
           std::to_string(i) + "\" causality=\"" + causalityWord(variable.causality) +
           "\" variability=\"" + variabilityWord(variable) + "\"" + initial;
    if (!variable.description.empty()) {
      xml += " description=\"" + xmlText(variable.description) + "\"";
    }
    // The conversion to std::string is needed: the sum would otherwise begin with two C strings,
    // which cannot be added.
    xml += ">\n      <" + std::string(typeWord(variable.type)) + " start=\"" + startText(variable) +
           "\"/>\n    </ScalarVariable>\n";
    // FMI counts the variables of ModelStructure from 1, while the value references here count
    // from 0. For variables declared as torque, speed, inertia, the output speed has
    // valueReference 1 and Unknown index 2.
    if (variable.causality == Causality::output) {
      outputs += "      <Unknown index=\"" + std::to_string(i + 1) + "\"/>\n";
    }
  }
  xml += "  </ModelVariables>\n  <ModelStructure>\n";
  if (!outputs.empty()) xml += "    <Outputs>\n" + outputs + "    </Outputs>\n";
  xml += "  </ModelStructure>\n</fmiModelDescription>\n";
  return xml;
}

}  // namespace vmm_plant

namespace {

// An instance goes from instantiated through fmi2EnterInitializationMode() to initializing and
// through fmi2ExitInitializationMode() to stepping, the one state in which fmi2DoStep() works.
// fmi2Terminate() leads to terminated, and fmi2Reset() back to instantiated.
enum class State { instantiated, initializing, stepping, terminated, failed };

// What a fmi2Component handle points to. The first four members are filled by position in
// fmi2Instantiate(), so their order matters, while state and time keep the defaults given here.
// The instance owns its plant, and the places in the plant's variable list point into that same
// object, so the two are replaced together.
struct Instance {
  std::string name;
  fmi2CallbackFunctions callbacks;
  bool logging;
  std::unique_ptr<vmm::Plant> plant;
  State state = State::instantiated;
  double time = 0;
};

Instance* instanceOf(fmi2Component c) { return static_cast<Instance*>(c); }

// Formats the message here because a va_list cannot be handed on to the importer's variadic
// logger. The result travels as the argument of a plain "%s", so a '%' in a variable name is not
// taken for a conversion. Messages are cut at 511 characters, and without a logger the call does
// nothing.
void log(const Instance* instance, fmi2Status status, const char* category, const char* format,
         ...) {
  if (instance->callbacks.logger == nullptr) return;
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  instance->callbacks.logger(instance->callbacks.componentEnvironment, instance->name.c_str(),
                             status, category, "%s", message);
}

// Reports a call that is not allowed now and gives the status to return. The state is left
// untouched, so the importer can still go on with a call that fits it.
fmi2Status refuse(Instance* instance, const char* function, const char* why) {
  log(instance, fmi2Error, "logStatusError", "%s: %s", function, why);
  return fmi2Error;
}

// The variable behind a value reference, when it is of the type the function handles.
Variable* variableOf(Instance* instance, fmi2ValueReference reference, Type type,
                     const char* function) {
  // variables() returns a const list, although the plant itself is not const; the cast gives the
  // callers a plain pointer. They write only through Variable::place and leave the list itself
  // unchanged.
  auto& variables = const_cast<std::vector<Variable>&>(instance->plant->variables());
  if (reference >= variables.size()) {
    log(instance, fmi2Error, "logStatusError", "%s: no variable has the valueReference %u",
        function, reference);
    return nullptr;
  }
  Variable& variable = variables[reference];
  if (variable.type != type) {
    log(instance, fmi2Error, "logStatusError", "%s: %s is a %s", function, variable.name.c_str(),
        typeWord(variable.type));
    return nullptr;
  }
  return &variable;
}

// Parameters are set before the end of initialization, inputs at any time, outputs never.
bool settable(Instance* instance, const Variable& variable, const char* function) {
  // Early covers the time before and during initialization mode. A parameter or a local is
  // accepted then and refused once fmi2ExitInitializationMode() has run; an input passes in both
  // cases.
  const bool early =
      instance->state == State::instantiated || instance->state == State::initializing;
  if (variable.causality == Causality::input ||
      (early && variable.causality != Causality::output)) {
    return true;
  }
  log(instance, fmi2Error, "logStatusError", "%s: %s cannot be set %s", function,
      variable.name.c_str(),
      variable.causality == Causality::output ? "(an output)" : "after initialization");
  return false;
}

// Value is the FMI type of the array and Place the type of the model's member. They differ for
// Booleans, where FMI uses an int and the model a bool, so the member has to be read as a Place.
// No state is checked, so values can also be read after fmi2Terminate(). At the first bad
// reference the call ends, with the earlier elements already filled in.
template <typename Value, typename Place>
fmi2Status getValues(fmi2Component c, const fmi2ValueReference vr[], std::size_t n, Value value[],
                     Type type, const char* function) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  for (std::size_t i = 0; i < n; ++i) {
    Variable* variable = variableOf(instance, vr[i], type, function);
    if (variable == nullptr) return fmi2Error;
    value[i] = static_cast<Value>(*static_cast<Place*>(variable->place));
  }
  return fmi2OK;
}

// Writes straight into the model's members, where the next step() finds the values. The references
// are handled in order, so when one is refused, those before it have already been set.
template <typename Value, typename Place>
fmi2Status setValues(fmi2Component c, const fmi2ValueReference vr[], std::size_t n,
                     const Value value[], Type type, const char* function) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  if (instance->state == State::terminated || instance->state == State::failed) {
    return refuse(instance, function, "the instance is not running");
  }
  for (std::size_t i = 0; i < n; ++i) {
    Variable* variable = variableOf(instance, vr[i], type, function);
    if (variable == nullptr || !settable(instance, *variable, function)) return fmi2Error;
    // The member is a bool, so the write must go through a bool pointer; an int written there
    // would overrun its neighbours. Any value other than fmi2False counts as true.
    if constexpr (std::is_same_v<Place, bool>) {
      *static_cast<bool*>(variable->place) = value[i] != fmi2False;
    } else {
      *static_cast<Place*>(variable->place) = static_cast<Place>(value[i]);
    }
  }
  return fmi2OK;
}

}  // namespace

// This and the version are constants that need no instance, so an importer can ask for them before
// it instantiates the unit.
VMM_PLANT_EXPORT const char* fmi2GetTypesPlatform() { return "default"; }
VMM_PLANT_EXPORT const char* fmi2GetVersion() { return "2.0"; }

VMM_PLANT_EXPORT fmi2Status fmi2SetDebugLogging(fmi2Component c, fmi2Boolean loggingOn, std::size_t,
                                                const fmi2String[]) {
  if (c == nullptr) return fmi2Error;
  instanceOf(c)->logging = loggingOn != fmi2False;
  return fmi2OK;
}

VMM_PLANT_EXPORT fmi2Component fmi2Instantiate(fmi2String instanceName, fmi2Type type,
                                               fmi2String guid, fmi2String,
                                               const fmi2CallbackFunctions* functions, fmi2Boolean,
                                               fmi2Boolean loggingOn) {
  if (functions == nullptr) return nullptr;
  // A temporary instance without a plant, which exists so that log() can report failures before,
  // or instead of, a real one. A null name becomes an empty text, because a std::string cannot be
  // built from a null pointer. The functions are copied from the pointer, hence the null test
  // before this line.
  Instance probe{instanceName != nullptr ? instanceName : "", *functions, true, nullptr};
  if (type != fmi2CoSimulation) {
    log(&probe, fmi2Error, "logStatusError", "fmi2Instantiate: the unit is for Co-Simulation only");
    return nullptr;
  }
  // The nothrow form turns a failed allocation of the instance into a null handle, since an
  // exception must not cross the C interface to the importer.
  auto* instance =
      new (std::nothrow) Instance{probe.name, *functions, loggingOn != fmi2False, nullptr};
  if (instance == nullptr) return nullptr;
  try {
    instance->plant = vmm::makePlant();
  } catch (const std::bad_alloc&) {
    instance->plant.reset();
  }
  std::string error;
  // The plant is tested first, as checkDeclarations() needs an object to look at. The message
  // below asks again whether there is a plant, so the instance may only be deleted after the log
  // call.
  if (!instance->plant || !vmm_plant::checkDeclarations(*instance->plant, &error)) {
    log(&probe, fmi2Error, "logStatusError", "fmi2Instantiate: %s",
        instance->plant ? error.c_str() : "out of memory");
    delete instance;
    return nullptr;
  }
  // The GUID is computed anew from the declarations of the model just made and compared with the
  // one the importer read from its description. If "speed" was renamed since that description was
  // written, the hashes differ and no instance is given out. The null test comes first because a
  // std::string cannot be compared with a null pointer.
  if (guid == nullptr || guidOf(instance->plant->variables()) != guid) {
    log(&probe, fmi2Error, "logStatusError",
        "fmi2Instantiate: the GUID is not this build's: its modelDescription.xml is another's");
    delete instance;
    return nullptr;
  }
  return instance;
}

// Destroys the plant along with the instance. A null handle is allowed, since deleting a null
// pointer does nothing.
VMM_PLANT_EXPORT void fmi2FreeInstance(fmi2Component c) { delete instanceOf(c); }

VMM_PLANT_EXPORT fmi2Status fmi2SetupExperiment(fmi2Component c, fmi2Boolean, fmi2Real,
                                                fmi2Real startTime, fmi2Boolean, fmi2Real) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  if (instance->state != State::instantiated) {
    return refuse(instance, "fmi2SetupExperiment", "called after the initialization");
  }
  // The time is kept only for fmi2GetRealStatus() to report; the model is never told it. Without
  // this call it starts at 0.
  instance->time = startTime;
  return fmi2OK;
}

VMM_PLANT_EXPORT fmi2Status fmi2EnterInitializationMode(fmi2Component c) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  if (instance->state != State::instantiated) {
    return refuse(instance, "fmi2EnterInitializationMode", "called twice");
  }
  instance->state = State::initializing;
  return fmi2OK;
}

VMM_PLANT_EXPORT fmi2Status fmi2ExitInitializationMode(fmi2Component c) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  if (instance->state != State::initializing) {
    return refuse(instance, "fmi2ExitInitializationMode", "not in initialization mode");
  }
  // The model's initialize() runs here, after the last chance to set parameters and before the
  // first step, so whatever it derives from parameters stays valid while the instance is stepping.
  instance->plant->initialize();
  instance->state = State::stepping;
  return fmi2OK;
}

// From here on setValues() and fmi2DoStep() refuse, while the last values can still be read.
// fmi2Reset() makes the instance usable again.
VMM_PLANT_EXPORT fmi2Status fmi2Terminate(fmi2Component c) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  instance->state = State::terminated;
  return fmi2OK;
}

VMM_PLANT_EXPORT fmi2Status fmi2Reset(fmi2Component c) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  std::unique_ptr<vmm::Plant> plant;
  try {
    // The new plant is made before the old one is given up, so running out of memory leaves the
    // instance as it was. Its constructor gives every declared member its start value, so values
    // set earlier are gone and have to be set again.
    plant = vmm::makePlant();
  } catch (const std::bad_alloc&) {
    return refuse(instance, "fmi2Reset", "out of memory");
  }
  instance->plant = std::move(plant);
  instance->state = State::instantiated;
  instance->time = 0;
  return fmi2OK;
}

VMM_PLANT_EXPORT fmi2Status fmi2GetReal(fmi2Component c, const fmi2ValueReference vr[],
                                        std::size_t n, fmi2Real value[]) {
  return getValues<fmi2Real, double>(c, vr, n, value, Type::real, "fmi2GetReal");
}
VMM_PLANT_EXPORT fmi2Status fmi2GetInteger(fmi2Component c, const fmi2ValueReference vr[],
                                           std::size_t n, fmi2Integer value[]) {
  return getValues<fmi2Integer, int>(c, vr, n, value, Type::integer, "fmi2GetInteger");
}
VMM_PLANT_EXPORT fmi2Status fmi2GetBoolean(fmi2Component c, const fmi2ValueReference vr[],
                                           std::size_t n, fmi2Boolean value[]) {
  return getValues<fmi2Boolean, bool>(c, vr, n, value, Type::boolean, "fmi2GetBoolean");
}
VMM_PLANT_EXPORT fmi2Status fmi2GetString(fmi2Component c, const fmi2ValueReference[],
                                          std::size_t n, fmi2String[]) {
  if (c == nullptr) return fmi2Error;
  // An empty request succeeds, so an importer that calls the function for each type without
  // looking at the count gets no error.
  return n == 0 ? fmi2OK : refuse(instanceOf(c), "fmi2GetString", "the unit has no strings");
}
VMM_PLANT_EXPORT fmi2Status fmi2SetReal(fmi2Component c, const fmi2ValueReference vr[],
                                        std::size_t n, const fmi2Real value[]) {
  return setValues<fmi2Real, double>(c, vr, n, value, Type::real, "fmi2SetReal");
}
VMM_PLANT_EXPORT fmi2Status fmi2SetInteger(fmi2Component c, const fmi2ValueReference vr[],
                                           std::size_t n, const fmi2Integer value[]) {
  return setValues<fmi2Integer, int>(c, vr, n, value, Type::integer, "fmi2SetInteger");
}
VMM_PLANT_EXPORT fmi2Status fmi2SetBoolean(fmi2Component c, const fmi2ValueReference vr[],
                                           std::size_t n, const fmi2Boolean value[]) {
  return setValues<fmi2Boolean, bool>(c, vr, n, value, Type::boolean, "fmi2SetBoolean");
}
VMM_PLANT_EXPORT fmi2Status fmi2SetString(fmi2Component c, const fmi2ValueReference[],
                                          std::size_t n, const fmi2String[]) {
  if (c == nullptr) return fmi2Error;
  return n == 0 ? fmi2OK : refuse(instanceOf(c), "fmi2SetString", "the unit has no strings");
}

// The description says canGetAndSetFMUstate="false" and gives no derivatives: these refuse.
VMM_PLANT_EXPORT fmi2Status fmi2GetFMUstate(fmi2Component c, fmi2FMUstate*) {
  return c == nullptr ? fmi2Error : refuse(instanceOf(c), "fmi2GetFMUstate", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2SetFMUstate(fmi2Component c, fmi2FMUstate) {
  return c == nullptr ? fmi2Error : refuse(instanceOf(c), "fmi2SetFMUstate", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2FreeFMUstate(fmi2Component c, fmi2FMUstate*) {
  return c == nullptr ? fmi2Error : refuse(instanceOf(c), "fmi2FreeFMUstate", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2SerializedFMUstateSize(fmi2Component c, fmi2FMUstate,
                                                       std::size_t*) {
  return c == nullptr ? fmi2Error
                      : refuse(instanceOf(c), "fmi2SerializedFMUstateSize", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2SerializeFMUstate(fmi2Component c, fmi2FMUstate, char[],
                                                  std::size_t) {
  return c == nullptr ? fmi2Error : refuse(instanceOf(c), "fmi2SerializeFMUstate", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2DeSerializeFMUstate(fmi2Component c, const char[], std::size_t,
                                                    fmi2FMUstate*) {
  return c == nullptr ? fmi2Error
                      : refuse(instanceOf(c), "fmi2DeSerializeFMUstate", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2GetDirectionalDerivative(fmi2Component c,
                                                         const fmi2ValueReference[], std::size_t,
                                                         const fmi2ValueReference[], std::size_t,
                                                         const fmi2Real[], fmi2Real[]) {
  return c == nullptr ? fmi2Error
                      : refuse(instanceOf(c), "fmi2GetDirectionalDerivative", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2SetRealInputDerivatives(fmi2Component c, const fmi2ValueReference[],
                                                        std::size_t, const fmi2Integer[],
                                                        const fmi2Real[]) {
  return c == nullptr ? fmi2Error
                      : refuse(instanceOf(c), "fmi2SetRealInputDerivatives", "not supported");
}
VMM_PLANT_EXPORT fmi2Status fmi2GetRealOutputDerivatives(fmi2Component c,
                                                         const fmi2ValueReference[], std::size_t,
                                                         const fmi2Integer[], fmi2Real[]) {
  return c == nullptr ? fmi2Error
                      : refuse(instanceOf(c), "fmi2GetRealOutputDerivatives", "not supported");
}

VMM_PLANT_EXPORT fmi2Status fmi2DoStep(fmi2Component c, fmi2Real currentCommunicationPoint,
                                       fmi2Real communicationStepSize, fmi2Boolean) {
  Instance* instance = instanceOf(c);
  if (instance == nullptr) return fmi2Error;
  if (instance->state != State::stepping) {
    return refuse(instance, "fmi2DoStep", "called outside the step mode");
  }
  // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
  // for <= 0 would let it through.
  if (!(communicationStepSize > 0)) {
    return refuse(instance, "fmi2DoStep", "the step size is not positive");
  }
  // The whole communication step is a single call of the model, with no division into smaller
  // steps. A model that needs finer integration has to subdivide dt itself.
  instance->plant->step(communicationStepSize);
  // Taken from the importer's own communication point instead of being summed up here, so rounding
  // errors do not build up over many steps. A step of 0.5 from 2.0 leaves 2.5.
  instance->time = currentCommunicationPoint + communicationStepSize;
  return fmi2OK;
}
// Every step completes within fmi2DoStep: there is never one to cancel or ask about.
VMM_PLANT_EXPORT fmi2Status fmi2CancelStep(fmi2Component c) {
  return c == nullptr ? fmi2Error : refuse(instanceOf(c), "fmi2CancelStep", "no pending step");
}
// Such queries concern steps that are still running, which this unit does not have, so the answer
// is fmi2Discard and the output is left unwritten. The one query with an answer is the last
// successful time in fmi2GetRealStatus().
VMM_PLANT_EXPORT fmi2Status fmi2GetStatus(fmi2Component, int, fmi2Status*) { return fmi2Discard; }
VMM_PLANT_EXPORT fmi2Status fmi2GetRealStatus(fmi2Component c, int kind, fmi2Real* value) {
  Instance* instance = instanceOf(c);
  // fmi2LastSuccessfulTime is 2.
  if (instance == nullptr || kind != 2 || value == nullptr) return fmi2Discard;
  *value = instance->time;
  return fmi2OK;
}
VMM_PLANT_EXPORT fmi2Status fmi2GetIntegerStatus(fmi2Component, int, fmi2Integer*) {
  return fmi2Discard;
}
VMM_PLANT_EXPORT fmi2Status fmi2GetBooleanStatus(fmi2Component, int, fmi2Boolean*) {
  return fmi2Discard;
}
VMM_PLANT_EXPORT fmi2Status fmi2GetStringStatus(fmi2Component, int, fmi2String*) {
  return fmi2Discard;
}

// The declarations that the library exports, checked against the importer's.
static_assert(std::is_same_v<decltype(&fmi2Instantiate), fmi2InstantiateTYPE>);
// With C linkage the parameter types are not part of the symbol, so a signature that differs from
// the importer's would still link and then misread its arguments. These comparisons turn such a
// difference into a compile error.
static_assert(std::is_same_v<decltype(&fmi2FreeInstance), fmi2FreeInstanceTYPE>);
static_assert(std::is_same_v<decltype(&fmi2SetupExperiment), fmi2SetupExperimentTYPE>);
static_assert(std::is_same_v<decltype(&fmi2DoStep), fmi2DoStepTYPE>);
static_assert(std::is_same_v<decltype(&fmi2GetReal), fmi2GetRealTYPE>);
static_assert(std::is_same_v<decltype(&fmi2SetBoolean), fmi2SetBooleanTYPE>);
