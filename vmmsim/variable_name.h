#pragma once

#include <cstddef>
#include <string>

#include "variable.h"

namespace vmmsim {

// "In", "Out" or "InOut": the structure a variable is a member of; "watched" for the others.
const char* directionName(Direction direction);

// "In.x", "Out.x" or "InOut.x"; a watched variable's name as it is.
std::string qualifiedName(const Variable& variable);

// How the stimulus, the expectations and the trace name a variable: its member name, or its
// qualified name when another structure has a member of the same name; a watched variable by
// its name.
std::string columnName(const Variables& variables, std::size_t which);

// What a column name refers to.
struct NameLookup {
  enum class Outcome { found, unknown, ambiguous };
  Outcome outcome = Outcome::unknown;
  std::size_t variable = 0;  // with found: the index into the variables
  std::string candidates;    // with ambiguous: the qualified forms, ", "-separated
};

// Finds the variable a column names: a member name, a qualified name, or the mapped object as
// the map statement writes it ("0x" + four hex digits in any case + ":" + the decimal subindex).
NameLookup findVariable(const Variables& variables, const std::string& name);

}  // namespace vmmsim
