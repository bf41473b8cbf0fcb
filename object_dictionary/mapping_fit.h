#pragma once

#include <cstdint>

#include "object_dictionary.h"

namespace od {

// Whether a mapped width can carry an entry of the data type.
enum class WidthFit {
  fits,
  unmappable,  // strings, domains and the odd widths fit no mapped width
  differs,
};

WidthFit widthFit(std::uint16_t dataType, int widthBits);

// Whether the access allows what the mapping does with the object: an input reads it, an output
// writes it, an in-/output does both.
bool accessFits(Access access, bool reads, bool writes);

}  // namespace od
