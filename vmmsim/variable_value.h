#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "value.h"
#include "variable.h"

namespace vmmsim {

// A variable's value as the trace and the messages show it: in decimal, by its enumerator's name
// (in decimal when none has the value), or a pointer in hex.
std::string variableText(const Variable& variable, std::uint64_t value);

// A value as a scenario's cell writes it for the variable: what parseValue takes, and for an
// enumeration its enumerators' names (bare or after "Type::"), for a bool true and false.
ValueParse parseVariableValue(std::string_view text, const Variable& variable,
                              std::uint64_t* value);

// The enumerators' names, ", "-separated, for a message.
std::string enumeratorNames(const Variable& variable);

}  // namespace vmmsim
