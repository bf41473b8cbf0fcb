#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "value.h"

namespace vmmsim {

// The three structures a program exchanges with the controller, in mapping order; and a variable
// of the program's own that a run watches by name, after them.
enum class Direction { input, output, inOut, watched };

// How a trace and the messages show a value: as a number, by its enumerator's name, or in hex as
// an address.
enum class Display { number, enumerator, pointer };

// One member of In, Out or InOut, as the program's debug information and the image's header
// describe it; or a watched variable, which has no object.
struct Variable {
  std::string name;  // the member's name
  Direction direction = Direction::input;
  unsigned size = 1;  // in bytes: 1, 2, 4 or 8
  bool isSigned = false;
  std::uint32_t address = 0;  // in the program's memory
  std::uint16_t index = 0;    // the mapped object
  std::uint8_t subindex = 0;
  Display display = Display::number;
  std::vector<std::pair<std::uint64_t, std::string>> enumerators = {};  // value and name
  bool isBoolean = false;   // a cell may say true or false
  bool isConstant = false;  // in code or constant data, which a stimulus must not set

  ValueType type() const { return ValueType{size, isSigned}; }
};

using Variables = std::vector<Variable>;

}  // namespace vmmsim
