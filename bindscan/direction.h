#pragma once

#include <array>
#include <cstdint>
#include <string>

enum class Direction { undefined = 0, input = 1, output = 2, inOut = 3 };

// What the statements of one direction have added so far, in source order.
struct DirectionAccumulator {
  // As wide as the line number: statements past the limit are only counted, so a source of more
  // than 2^31 of them would otherwise overflow it.
  std::int64_t count = 0;
  std::string memberDeclarations;  // "TYPE NAME;\n" per statement
  std::string sectionText;         // section keyword, then "TOKEN;" per statement
};

// Input, output and in-/output, in this order.
using Accumulators = std::array<DirectionAccumulator, 3>;

Accumulators makeAccumulators();
DirectionAccumulator& accumulatorOf(Accumulators& accumulators, Direction direction);
