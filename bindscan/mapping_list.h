#pragma once

#include <cstdint>
#include <string>

#include "direction.h"

// "$", the index text as written, the subindex as two lowercase hex digits, the length code.
std::string mappingToken(const std::string& indexText, std::int32_t subindex,
                         const std::string& lengthCode);

// Writes mapping.txt into the source directory: the three section texts, nothing else. Prints
// its message and returns false on failure.
bool writeMappingList(const std::string& sourceDirectory, const Accumulators& accumulators);
