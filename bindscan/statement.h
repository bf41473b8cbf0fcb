#pragma once

#include <cstdint>
#include <string>

#include "direction.h"

// The length code of a type word ("08", "10", "20" or "40"); empty for any other text.
std::string lengthCodeOf(const std::string& typeText);

Direction directionOf(const std::string& directionText);

// The subindex text's decimal value; empty gives 0, values beyond 32 bits give 2147483647.
std::int32_t subindexValueOf(const std::string& subindexText);

// Checks one candidate line, prints each of its faults and sets the error flag for it, and adds
// the statement to its direction's accumulator. Returns whether the line is a map statement at
// all, which decides whether it goes to the build copy.
bool processMapStatement(const std::string& line, std::int64_t lineNumber,
                         Accumulators& accumulators, bool& errorFlag);
