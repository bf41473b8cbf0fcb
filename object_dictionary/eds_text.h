#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary_diagnostic.h"

namespace od {

// The INI-like text of a device description, with the line of every section and key, so that a
// finding can point into the file. Nothing of CANopen is known at this level.
struct EdsKey {
  std::string name;   // in lower case: key names are compared without case
  std::string value;  // trimmed, without a trailing ";" comment
  std::int64_t line = 0;
  std::int64_t valueColumn = 0;
};

struct EdsSection {
  std::string name;  // as written, trimmed
  std::int64_t line = 0;
  std::vector<EdsKey> keys;

  // The last key of that name (given in lower case): a repeated key overrides.
  const EdsKey* find(std::string_view lowerName) const;
};

// Splits the file into sections and keys. Tolerates CR LF, a UTF-8 byte order mark, blank lines
// and ";" comments, also behind a value; reports every other line it cannot read as an error at
// its line and goes on.
std::vector<EdsSection> readEdsText(std::string_view content, const std::string& fileName,
                                    Diagnostics* diagnostics);

// A number as the format writes it: "0x" hexadecimal, a leading 0 octal, else decimal. False for
// anything else, and for values past 32 bits.
bool parseEdsNumber(std::string_view text, std::uint32_t* value);

}  // namespace od
