#pragma once

#include <cstdint>
#include <string>

namespace od {

enum class DataKind { unsignedInteger, signedInteger, real, boolean, other };

// What a dictionary data type means to a map statement.
struct DataTypeInfo {
  const char* name;  // "UNSIGNED16"; empty for a number the table does not know
  int widthBits;     // the width a type word must have: 8, 16, 32 or 64; 0 when none can take it
  DataKind kind;
};

DataTypeInfo dataTypeInfo(std::uint16_t dataType);

// "0x0006 UNSIGNED16", or "0x0040" alone for a type the table does not know.
std::string dataTypeText(std::uint16_t dataType);

}  // namespace od
