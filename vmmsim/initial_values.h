#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "variable.h"

namespace vmmsim {

// Reads a device description's DefaultValue as the variable's starting value: decimal, 0x hex or
// a leading-0 octal, each with an optional "-", and "$NODEID" (any case) alone or added on either
// side of a "+", blanks around it allowed. Hex and octal without a sign are the bit pattern of the
// variable's width; a signed number must fit its type. An entry of a REAL data type (`dataType`)
// takes a decimal fraction, which starts a variable of the REAL's width as its IEEE-754 bit
// pattern. On success the value as value.h holds it; otherwise false and what is wrong.
bool readDefaultValue(const std::string& text, unsigned nodeId,
                      std::optional<std::uint16_t> dataType, const Variable& variable,
                      std::uint64_t* value, std::string* problem);

// What starting from the device description gives: a value per input and in-/output, and what
// the description lacks.
struct InitialValues {
  std::vector<std::uint64_t> values;  // one per variable; 0 for outputs
  std::vector<std::string> warnings;  // whole lines, notes among them
};

// Reads the description at the path and the DefaultValue of each input's and in-/output's
// object. `displayName` is the file as messages name it. A variable of `setInCycleZero` (the
// stimulus sets it before the first cycle) needs no DefaultValue. False when the file cannot be
// read or a value does not fit, with the error as a whole line.
bool readInitialValues(const std::string& path, const std::string& displayName, unsigned nodeId,
                       const Variables& variables, const std::vector<std::uint32_t>& setInCycleZero,
                       InitialValues* result, std::string* error);

}  // namespace vmmsim
