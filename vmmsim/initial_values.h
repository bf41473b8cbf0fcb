#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "variable.h"

namespace vmmsim {

// Reads a device description's DefaultValue as the variable's starting value: decimal, 0x hex or
// a leading-0 octal, optionally after "$NODEID+" (any case), which adds the node-ID. Hex and octal
// are the bit pattern of the variable's width; a decimal must fit its type. On success the value
// as value.h holds it; otherwise false and what is wrong.
bool readDefaultValue(const std::string& text, unsigned nodeId, const Variable& variable,
                      std::uint64_t* value, std::string* problem);

// What starting from the device description gives: a value per input and in-/output, and what
// the description lacks.
struct InitialValues {
  std::vector<std::uint64_t> values;  // one per variable; 0 for outputs
  std::vector<std::string> warnings;  // whole lines
};

// Reads the description at the path and the DefaultValue of each input's and in-/output's
// object. `displayName` is the file as messages name it. False when the file cannot be read or a
// value does not fit, with the error as a whole line.
bool readInitialValues(const std::string& path, const std::string& displayName, unsigned nodeId,
                       const Variables& variables, InitialValues* result, std::string* error);

}  // namespace vmmsim
