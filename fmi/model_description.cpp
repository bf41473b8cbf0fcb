/*
 * Turns the text of a modelDescription.xml into a ModelDescription with a single pass of the Expat
 * parser. Expat calls onStart and onEnd, which forward to a Reader; it follows the nesting depth
 * and fills the description as elements open. The first bad element or attribute stops the parse
 * and becomes the reported problem. When the parse is through, readModelDescription checks what no
 * single element can show: that a CoSimulation element was there, that its identifier is usable,
 * and that variables do not clash.
 */
#include "model_description.h"

#include <expat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace fmi {

namespace {

// The deleter for the unique_ptr that owns the parser, so that it is freed on each way out of
// readModelDescription.
struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Accepts the text only if strtod consumed all of it: "1.5x" fails because the end stops at x. The
// empty text needs its own test, since its end is a null character as well. A value out of range,
// such as 1e999, fails through errno.
bool readDouble(const char* text, double* value) {
  if (*text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  *value = std::strtod(text, &end);
  return *end == '\0' && errno == 0;
}

bool readUnsigned(const char* text, std::uint32_t* value) {
  // strtoull would skip leading blanks and accept a sign, wrapping "-1" to a huge number, so the
  // text must begin with a digit.
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long read = std::strtoull(text, &end, 10);
  // 4294967295 is the largest value that passes; 4294967296 is refused instead of being cut to 0.
  if (*end != '\0' || errno != 0 || read > std::numeric_limits<std::uint32_t>::max()) return false;
  *value = static_cast<std::uint32_t>(read);
  return true;
}

// Finds the enumerator for a word by exact, case-sensitive comparison. An unknown word gives false
// and leaves *value as it was.
template <typename Enum>
bool readWord(const char* text, const std::pair<const char*, Enum>* words, std::size_t count,
              Enum* value) {
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(text, words[i].first) == 0) {
      *value = words[i].second;
      return true;
    }
  }
  return false;
}

constexpr std::pair<const char*, Causality> kCausalities[] = {
    {"parameter", Causality::parameter}, {"calculatedParameter", Causality::calculatedParameter},
    {"input", Causality::input},         {"output", Causality::output},
    {"local", Causality::local},         {"independent", Causality::independent}};
constexpr std::pair<const char*, Variability> kVariabilities[] = {
    {"constant", Variability::constant},
    {"fixed", Variability::fixed},
    {"tunable", Variability::tunable},
    {"discrete", Variability::discrete},
    {"continuous", Variability::continuous}};

// The elements that matter, by their path from the root; everything else is passed over.
struct Reader {
  // Not owned: the caller's description, filled in place.
  ModelDescription* description = nullptr;
  Problem problem;
  bool failed = false;
  bool sawRoot = false;
  bool sawCoSimulation = false;
  // The number of elements open now: 1 inside the root, 3 inside a ScalarVariable.
  int depth = 0;
  // These two flags tell which parent is open, since the depth alone would also match children of
  // other elements.
  bool inVariables = false;
  bool inVariable = false;
  XML_Parser parser = nullptr;

  // Keeps the first problem only. Expat may still deliver a few callbacks after it has been
  // stopped, and those must not replace it.
  void fail(ProblemKind kind, std::string detail) {
    if (failed) return;
    failed = true;
    problem.kind = kind;
    problem.detail = std::move(detail);
    XML_StopParser(parser, XML_FALSE);
  }

  // Picks the handler by depth and name. In a typical file the root is at depth 1, ModelVariables
  // at 2, ScalarVariable at 3 and its Real, Integer or Boolean at 4. Expat passes the attributes
  // as name, value, name, value, ended by a null pointer, hence the steps of two.
  void start(const char* element, const char** attributes) {
    ++depth;
    if (depth == 1) {
      sawRoot = true;
      if (std::strcmp(element, "fmiModelDescription") != 0)
        return fail(ProblemKind::notFmi2, element);
      std::string version;
      for (const char** a = attributes; *a != nullptr; a += 2) {
        if (std::strcmp(a[0], "fmiVersion") == 0) version = a[1];
        if (std::strcmp(a[0], "guid") == 0) description->guid = a[1];
      }
      // The comparison is exact; without an fmiVersion attribute the version stays empty and is
      // refused too.
      if (version != "2.0") return fail(ProblemKind::notFmi2, version);
      return;
    }
    if (depth == 2 && std::strcmp(element, "CoSimulation") == 0) return coSimulation(attributes);
    if (depth == 2 && std::strcmp(element, "DefaultExperiment") == 0)
      return defaultExperiment(attributes);
    if (depth == 2 && std::strcmp(element, "ModelVariables") == 0) {
      inVariables = true;
      return;
    }
    if (depth == 3 && inVariables && std::strcmp(element, "ScalarVariable") == 0)
      return scalarVariable(attributes);
    if (depth == 4 && inVariable) return variableType(element, attributes);
  }

  // Here depth is still that of the element being closed, so the flags are cleared before it is
  // counted down.
  void end() {
    if (depth == 2) inVariables = false;
    if (depth == 3) inVariable = false;
    --depth;
  }

  // A missing modelIdentifier is no failure here; it stays empty and readModelDescription reports
  // it after the parse.
  void coSimulation(const char** attributes) {
    sawCoSimulation = true;
    for (const char** a = attributes; *a != nullptr; a += 2) {
      if (std::strcmp(a[0], "modelIdentifier") == 0) description->modelIdentifier = a[1];
      // An XML Boolean may be written as true or 1; any other text counts as false.
      if (std::strcmp(a[0], "canHandleVariableCommunicationStepSize") == 0)
        description->canHandleVariableCommunicationStepSize =
            std::strcmp(a[1], "true") == 0 || std::strcmp(a[1], "1") == 0;
    }
  }

  void defaultExperiment(const char** attributes) {
    for (const char** a = attributes; *a != nullptr; a += 2) {
      double value = 0;
      const bool isStart = std::strcmp(a[0], "startTime") == 0;
      const bool isStep = std::strcmp(a[0], "stepSize") == 0;
      // Other attributes, such as stopTime, are passed over without checking their values.
      if (!isStart && !isStep) continue;
      if (!readDouble(a[1], &value))
        return fail(ProblemKind::badAttribute, std::string("DefaultExperiment ") + a[0]);
      (isStart ? description->defaultStartTime : description->defaultStepSize) = value;
    }
  }

  // Adds the variable to the description only when its attributes hold up. Its type comes later,
  // from the child element that variableType handles.
  void scalarVariable(const char** attributes) {
    inVariable = true;
    ScalarVariable variable;
    bool hasName = false;
    bool hasReference = false;
    // The name is read in a pass of its own, because attributes may come in any order and the
    // problems below name the variable.
    for (const char** a = attributes; *a != nullptr; a += 2) {
      if (std::strcmp(a[0], "name") == 0) {
        variable.name = a[1];
        hasName = true;
      }
    }
    for (const char** a = attributes; *a != nullptr; a += 2) {
      bool ok = true;
      if (std::strcmp(a[0], "valueReference") == 0) {
        ok = readUnsigned(a[1], &variable.valueReference);
        hasReference = true;
      } else if (std::strcmp(a[0], "causality") == 0) {
        ok = readWord(a[1], kCausalities, std::size(kCausalities), &variable.causality);
      } else if (std::strcmp(a[0], "variability") == 0) {
        ok = readWord(a[1], kVariabilities, std::size(kVariabilities), &variable.variability);
      }
      if (!ok) return fail(ProblemKind::badAttribute, variable.name + " " + a[0]);
    }
    if (!hasName || variable.name.empty())
      return fail(ProblemKind::badAttribute, "ScalarVariable name");
    if (!hasReference) return fail(ProblemKind::badAttribute, variable.name + " valueReference");
    description->variables.push_back(std::move(variable));
  }

  // back() is the variable of the ScalarVariable now open: scalarVariable has either added it or
  // stopped the parse.
  void variableType(const char* element, const char** attributes) {
    ScalarVariable& variable = description->variables.back();
    if (std::strcmp(element, "Real") == 0) {
      variable.type = VariableType::real;
    } else if (std::strcmp(element, "Integer") == 0) {
      variable.type = VariableType::integer;
    } else if (std::strcmp(element, "Boolean") == 0) {
      variable.type = VariableType::boolean;
    } else {
      // Any other child element leaves the variable's type and start value as they were.
      return;
    }
    for (const char** a = attributes; *a != nullptr; a += 2) {
      if (std::strcmp(a[0], "start") != 0) continue;
      double value = 0;
      // A Boolean's true and false become 1 and 0; the forms "1" and "0" go through readDouble
      // like a number.
      if (variable.type == VariableType::boolean && std::strcmp(a[1], "true") == 0) {
        value = 1;
      } else if (variable.type == VariableType::boolean && std::strcmp(a[1], "false") == 0) {
        value = 0;
      } else if (!readDouble(a[1], &value)) {
        return fail(ProblemKind::badAttribute, variable.name + " start");
      }
      variable.start = value;
    }
  }
};

// Expat calls plain functions; data is the Reader registered with XML_SetUserData.
void XMLCALL onStart(void* data, const XML_Char* element, const XML_Char** attributes) {
  static_cast<Reader*>(data)->start(element, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* /*element*/) { static_cast<Reader*>(data)->end(); }

// Compares with ASCII ranges, so the result does not depend on the locale. "motor_1" passes, while
// "1motor" and "../motor" do not.
bool isIdentifier(std::string_view text) {
  if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// Two variables of one type may not share a valueReference, nor two variables a name.
bool checkVariables(const ModelDescription& description, Problem* problem) {
  // The key includes the type, so a Real and an Integer may both have reference 7, but two Reals
  // may not.
  std::set<std::pair<VariableType, std::uint32_t>> references;
  // The views point into the description's own strings, which stay unchanged while this function
  // runs.
  std::set<std::string_view> names;
  for (const ScalarVariable& variable : description.variables) {
    if (!names.insert(variable.name).second) {
      *problem = Problem{ProblemKind::duplicateName, variable.name, 0, std::string()};
      return false;
    }
    if (!references.insert({variable.type, variable.valueReference}).second) {
      *problem = Problem{ProblemKind::duplicateValueReference, variable.name, 0, std::string()};
      return false;
    }
  }
  return true;
}

}  // namespace

// Searches from the front and returns null if no name matches. The pointer leads into variables,
// so it is good only as long as that container is not changed.
const ScalarVariable* ModelDescription::find(std::string_view name) const {
  for (const ScalarVariable& variable : variables) {
    if (variable.name == name) return &variable;
  }
  return nullptr;
}

// Starts from an empty description, whatever the caller passed in. After a failure it may be
// partly filled and should not be used.
bool readModelDescription(std::string_view xml, ModelDescription* description, Problem* problem) {
  *description = ModelDescription();
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) throw std::bad_alloc();
  Reader reader;
  reader.description = description;
  reader.parser = parser.get();
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  // XML_Parse takes the length as an int, so a longer text has to be refused before the cast.
  if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *problem = Problem{ProblemKind::notXml, "the file is too large", 0, std::string()};
    return false;
  }
  // The whole text goes in as the final piece, so Expat also reports a document that ends with
  // elements still open.
  const XML_Status status =
      XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
  // Tested before the status: stopping the parser makes XML_Parse return an error as well, and the
  // reader's problem is the one that says why.
  if (reader.failed) {
    *problem = reader.problem;
    return false;
  }
  if (status != XML_STATUS_OK) {
    *problem = Problem{ProblemKind::notXml,
                       "line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                           XML_ErrorString(XML_GetErrorCode(parser.get())),
                       0, std::string()};
    return false;
  }
  if (!reader.sawCoSimulation) {
    *problem = Problem{ProblemKind::noCoSimulation, std::string(), 0, std::string()};
    return false;
  }
  if (description->modelIdentifier.empty()) {
    *problem = Problem{ProblemKind::noModelIdentifier, std::string(), 0, std::string()};
    return false;
  }
  // The identifier names the library's file: a C identifier, as the standard has it, so that it
  // cannot name a path.
  if (!isIdentifier(description->modelIdentifier)) {
    *problem = Problem{ProblemKind::badAttribute, "CoSimulation modelIdentifier", 0, std::string()};
    return false;
  }
  // Runs last, on the complete list, since a clash can involve variables far apart in the file.
  return checkVariables(*description, problem);
}

}  // namespace fmi
