#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scenario.h"
#include "variable.h"

namespace vmmsim {

// What a file is read as: a stimulus sets inputs and in-/outputs to values; expectations check
// any variable against a value or an inclusive range "lo..hi".
enum class ScenarioKind { stimulus, expectations };

// The longest line read, in bytes: a longer one is an error before the CSV parser sees it.
inline constexpr std::size_t kMaxScenarioLineBytes = 64 * 1024;

// Reads a stimulus or expectations CSV file. On failure, returns false with `error` set to one
// message "FILE:LINE:COL: error: ..." (FILE as `displayName` gives it).
bool readScenarioFile(const std::string& path, const std::string& displayName, ScenarioKind kind,
                      const Variables& variables, Scenario* scenario, std::string* error);

// The same from the file's bytes.
bool parseScenario(const char* data, std::size_t size, const std::string& displayName,
                   ScenarioKind kind, const Variables& variables, Scenario* scenario,
                   std::string* error);

// Whether `value`, the variable's bytes read from memory (zero-extended, little-endian order
// already applied), holds the cell's value or lies in its range.
bool expectationHolds(const Variable& variable, const ScenarioCell& cell, std::uint64_t value);

// The variable's bytes (zero-extended) as the type reads them, in decimal.
std::string decimalValue(const Variable& variable, std::uint64_t value);

}  // namespace vmmsim
