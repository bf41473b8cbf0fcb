#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "value.h"

namespace vmmsim {

// The three structures a program exchanges with the controller, in mapping order.
enum class Direction { input, output, inOut };

// One member of In, Out or InOut, as the program's debug information and the image's header
// describe it.
struct Variable {
  std::string name;  // the member's name
  Direction direction = Direction::input;
  unsigned size = 1;  // in bytes: 1, 2, 4 or 8
  bool isSigned = false;
  std::uint32_t address = 0;  // in the program's memory
  std::uint16_t index = 0;    // the mapped object
  std::uint8_t subindex = 0;

  ValueType type() const { return ValueType{size, isSigned}; }
};

using Variables = std::vector<Variable>;

}  // namespace vmmsim
