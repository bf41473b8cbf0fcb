/*
 * Runs one packed simulation unit from archive to shutdown. open unpacks the archive, reads the
 * model description, loads the library that description names and looks up its functions. start
 * creates the instance and takes it through initialization; after that set, get and doStep work on
 * it until finish ends it. Calls that return an fmi2Status go through check, which turns a bad
 * status into a Problem and records in errored_ and fatal_ what finish may still call. Text the
 * unit logs arrives through logger, which keeps the last message so that a Problem can carry it.
 */
#include "co_simulation_unit.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fmi {

namespace {

// Returns false in every case, so that a caller can fill in the problem and leave in one
// statement.
bool fail(ProblemKind kind, std::string detail, Problem* problem) {
  *problem = Problem{kind, std::move(detail), 0, std::string()};
  return false;
}

bool readFile(const std::string& path, std::string* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  *bytes = content.str();
  return !file.bad();
}

// The unit gets this pair as its memory callbacks: calloc gives the zeroed memory the standard
// asks for, and whatever it returned must go back through free.
void* allocateMemory(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void freeMemory(void* object) { std::free(object); }

// Looks a function up by name and casts it to the type of the pointer it fills, so the name and
// the field passed together must belong to the same function. A missing function is reported under
// its name.
template <typename Function>
bool resolve(const SharedLibrary& library, const char* name, Function* function, Problem* problem) {
  *function = reinterpret_cast<Function>(library.function(name));
  if (*function != nullptr) return true;
  return fail(ProblemKind::missingFunction, name, problem);
}

// A file URI of the directory, as fmi2Instantiate takes the resources' place. The private
// directory's name has no character that a URI must escape.
std::string resourcesUri(const std::string& directory) {
  return "file://" + directory + "/resources";
}

}  // namespace

// A destructor has no way to report a problem, so finish's is dropped. The members are destroyed
// after this body, which means the library is still loaded while finish calls into it.
CoSimulationUnit::~CoSimulationUnit() {
  Problem ignored;
  finish(&ignored);
}

// Builds the unit in a local object and hands it over only at the end. An early return destroys
// that object, which releases what was acquired so far and leaves *unit untouched.
bool CoSimulationUnit::open(const std::string& path, const ArchiveLimits& limits, LogSink log,
                            std::unique_ptr<CoSimulationUnit>* unit, Problem* problem) {
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<CoSimulationUnit> opened(new CoSimulationUnit());
  opened->log_ = std::move(log);
  if (!opened->directory_.create())
    return fail(ProblemKind::cannotCreateDirectory, std::string(), problem);
  if (!unpackArchive(path, limits, opened->directory_, problem)) return false;
  std::string xml;
  if (!readFile(opened->directory_.path() + "/modelDescription.xml", &xml))
    return fail(ProblemKind::noModelDescription, std::string(), problem);
  if (!readModelDescription(xml, &opened->description_, problem)) return false;
  // readModelDescription has accepted the identifier as letters, digits and underscores only, so
  // it adds no further directory to this path.
  const std::string binary = "binaries/linux64/" + opened->description_.modelIdentifier + ".so";
  const std::string binaryPath = opened->directory_.path() + "/" + binary;
  // Opening the file first tells an archive without a binary for this platform (noBinary) from a
  // binary that the loader refuses (cannotLoad).
  std::ifstream exists(binaryPath);
  if (!exists) return fail(ProblemKind::noBinary, binary, problem);
  std::string reason;
  if (!opened->library_.open(binaryPath, &reason))
    return fail(ProblemKind::cannotLoad, reason, problem);
  const SharedLibrary& library = opened->library_;
  CoSimulationFunctions& f = opened->functions_;
  // The chain stops at the first function that is missing, and that is the one the problem names.
  if (!resolve(library, "fmi2Instantiate", &f.instantiate, problem) ||
      !resolve(library, "fmi2FreeInstance", &f.freeInstance, problem) ||
      !resolve(library, "fmi2SetupExperiment", &f.setupExperiment, problem) ||
      !resolve(library, "fmi2EnterInitializationMode", &f.enterInitializationMode, problem) ||
      !resolve(library, "fmi2ExitInitializationMode", &f.exitInitializationMode, problem) ||
      !resolve(library, "fmi2Terminate", &f.terminate, problem) ||
      !resolve(library, "fmi2GetReal", &f.getReal, problem) ||
      !resolve(library, "fmi2GetInteger", &f.getInteger, problem) ||
      !resolve(library, "fmi2GetBoolean", &f.getBoolean, problem) ||
      !resolve(library, "fmi2SetReal", &f.setReal, problem) ||
      !resolve(library, "fmi2SetInteger", &f.setInteger, problem) ||
      !resolve(library, "fmi2SetBoolean", &f.setBoolean, problem) ||
      !resolve(library, "fmi2DoStep", &f.doStep, problem))
    return false;
  *unit = std::move(opened);
  return true;
}

// Called by the unit through a plain function pointer, so it is static and finds its object in the
// environment pointer that start put into callbacks_.
void CoSimulationUnit::logger(fmi2ComponentEnvironment environment, fmi2String instance,
                              fmi2Status status, fmi2String category, fmi2String message, ...) {
  auto* unit = static_cast<CoSimulationUnit*>(environment);
  if (unit == nullptr || message == nullptr) return;
  va_list arguments;
  va_start(arguments, message);
  // The first vsnprintf only measures the text but uses up its argument list; the second pass
  // needs a copy.
  va_list again;
  va_copy(again, arguments);
  // The unit's message is a printf format with its arguments, as the standard has it.
  const int length = std::vsnprintf(nullptr, 0, message, arguments);
  va_end(arguments);
  std::string text;
  // A negative length is a formatting error and zero an empty message; both leave the text empty.
  // A length of 5 takes a buffer of 6, for the terminating null that the text then leaves out.
  if (length > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), message, again);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(again);
  unit->lastMessage_ = text;
  if (unit->log_)
    unit->log_(LogMessage{instance != nullptr ? instance : "", status,
                          category != nullptr ? category : "", text});
}

// Passes fmi2OK and fmi2Warning. Any other status sets errored_, after which finish skips
// fmi2Terminate; fmi2Fatal also sets fatal_, after which it skips fmi2FreeInstance too.
bool CoSimulationUnit::check(fmi2Status status, const char* function, Problem* problem) {
  if (status == fmi2OK || status == fmi2Warning) return true;
  if (status == fmi2Fatal) fatal_ = true;
  errored_ = true;
  *problem = Problem{ProblemKind::callFailed, function, static_cast<int>(status), lastMessage_};
  return false;
}

bool CoSimulationUnit::start(const std::string& instanceName, double startTime,
                             const std::function<bool(Problem*)>& beforeExit, Problem* problem) {
  // The table is a member because the unit is given its address and may log through it in later
  // calls. It also holds this, so the object must stay where it is. There is no stepFinished
  // callback.
  callbacks_ =
      fmi2CallbackFunctions{&CoSimulationUnit::logger, &allocateMemory, &freeMemory, nullptr, this};
  const std::string resources = resourcesUri(directory_.path());
  lastMessage_.clear();
  instance_ =
      functions_.instantiate(instanceName.c_str(), fmi2CoSimulation, description_.guid.c_str(),
                             resources.c_str(), &callbacks_, fmi2False, fmi2True);
  if (instance_ == nullptr) {
    *problem = Problem{ProblemKind::instantiateFailed, "fmi2Instantiate", 0, lastMessage_};
    return false;
  }
  // The calls run in the standard's order and stop at the first failure. The instance then still
  // exists, and finish or the destructor ends it.
  return check(functions_.setupExperiment(instance_, fmi2False, 0.0, startTime, fmi2False, 0.0),
               "fmi2SetupExperiment", problem) &&
         check(functions_.enterInitializationMode(instance_), "fmi2EnterInitializationMode",
               problem) &&
         beforeExit(problem) &&
         check(functions_.exitInitializationMode(instance_), "fmi2ExitInitializationMode", problem);
}

// The standard's setters take arrays; one variable is passed as an array of length 1.
bool CoSimulationUnit::set(const ScalarVariable& variable, double value, Problem* problem) {
  const fmi2ValueReference reference = variable.valueReference;
  switch (variable.type) {
    case VariableType::real:
      return check(functions_.setReal(instance_, &reference, 1, &value), "fmi2SetReal", problem);
    case VariableType::integer: {
      // The cast drops the fraction, 2.9 becoming 2; the value must lie within the range of
      // fmi2Integer.
      const auto integer = static_cast<fmi2Integer>(value);
      return check(functions_.setInteger(instance_, &reference, 1, &integer), "fmi2SetInteger",
                   problem);
    }
    case VariableType::boolean: {
      const fmi2Boolean boolean = value != 0 ? fmi2True : fmi2False;
      return check(functions_.setBoolean(instance_, &reference, 1, &boolean), "fmi2SetBoolean",
                   problem);
    }
    // There is no setter for other types: nothing is sent and the call counts as a success.
    case VariableType::other:
      break;
  }
  return true;
}

// The counterpart of set. If reading an Integer or a Boolean fails, *value keeps what it held; a
// variable of another type reads as 0.
bool CoSimulationUnit::get(const ScalarVariable& variable, double* value, Problem* problem) {
  const fmi2ValueReference reference = variable.valueReference;
  switch (variable.type) {
    case VariableType::real:
      return check(functions_.getReal(instance_, &reference, 1, value), "fmi2GetReal", problem);
    case VariableType::integer: {
      fmi2Integer integer = 0;
      if (!check(functions_.getInteger(instance_, &reference, 1, &integer), "fmi2GetInteger",
                 problem))
        return false;
      *value = integer;
      return true;
    }
    case VariableType::boolean: {
      fmi2Boolean boolean = fmi2False;
      if (!check(functions_.getBoolean(instance_, &reference, 1, &boolean), "fmi2GetBoolean",
                 problem))
        return false;
      *value = boolean != fmi2False ? 1 : 0;
      return true;
    }
    case VariableType::other:
      break;
  }
  *value = 0;
  return true;
}

// The last argument tells the unit that the run will not return to a state before time, so it may
// discard what it kept for that.
bool CoSimulationUnit::doStep(double time, double step, Problem* problem) {
  return check(functions_.doStep(instance_, time, step, fmi2True), "fmi2DoStep", problem);
}

bool CoSimulationUnit::finish(Problem* problem) {
  if (instance_ == nullptr) return true;
  bool ok = true;
  // This check can itself set fatal_, so the test for freeing the instance has to come after it.
  if (!errored_) ok = check(functions_.terminate(instance_), "fmi2Terminate", problem);
  if (!fatal_) functions_.freeInstance(instance_);
  // Makes a second call, such as the destructor's after an explicit finish, do nothing.
  instance_ = nullptr;
  return ok;
}

}  // namespace fmi
