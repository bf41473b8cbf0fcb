#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem.h"

namespace fmi {

enum class Causality { parameter, calculatedParameter, input, output, local, independent };
enum class Variability { constant, fixed, tunable, discrete, continuous };
// String and Enumeration variables are kept, as `other`, so that a name that refers to one is
// told apart from a name the unit does not have.
enum class VariableType { real, integer, boolean, other };

struct ScalarVariable {
  std::string name;
  std::uint32_t valueReference = 0;
  Causality causality = Causality::local;
  Variability variability = Variability::continuous;
  VariableType type = VariableType::other;
  std::optional<double> start;  // a Boolean's as 0 or 1
};

struct ModelDescription {
  std::string guid;
  std::string modelIdentifier;  // of the CoSimulation element
  bool canHandleVariableCommunicationStepSize = false;
  std::optional<double> defaultStartTime;
  std::optional<double> defaultStepSize;
  std::vector<ScalarVariable> variables;

  const ScalarVariable* find(std::string_view name) const;
};

// Reads a Co-Simulation unit's modelDescription.xml. False with the problem when it is not XML,
// not FMI 2.0, has no CoSimulation element or its variables are not sound (an attribute that
// does not read, two variables of one type sharing a valueReference, a name given twice).
bool readModelDescription(std::string_view xml, ModelDescription* description, Problem* problem);

}  // namespace fmi
