#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "image_layout.h"

namespace bindscan {

enum class Direction { undefined = 0, input = 1, output = 2, inOut = 3 };

// At most this many statements of one direction; the next one is a fault.
inline constexpr int kLimitPerDirection = 16;

// Everything that differs between the three directions, from the words a statement may use to
// the texts generated for them.
struct DirectionTraits {
  Direction direction;
  std::array<std::string_view, 3> words;  // unused places are empty
  std::string_view structType;            // the packed structure's type in mapping.h
  std::string_view variable;              // the variable of that type
  std::string_view section;               // the linker section of the variable, in mapping.cpp
  std::string_view listKeyword;           // the section keyword of mapping.txt, as imgpack reads it
};

// Input, output and in-/output: the order of every per-direction table and output.
inline constexpr std::array<DirectionTraits, 3> kDirections = {{
    {Direction::input,
     {"input", "Input", ""},
     "in_type",
     "In",
     ".inputs",
     image_format::kSectionKeywords[0]},
    {Direction::output,
     {"output", "Output", ""},
     "out_type",
     "Out",
     ".outputs",
     image_format::kSectionKeywords[1]},
    {Direction::inOut,
     {"inout", "Inout", "InOut"},
     "inOut_type",
     "InOut",
     ".inoutputs",
     image_format::kSectionKeywords[2]},
}};

// The direction a word names; undefined for any other text, the empty one included.
Direction directionOf(std::string_view word);

// The place of a defined direction in kDirections and in every per-direction table.
std::size_t directionSlot(Direction direction);

// The traits of a defined direction.
const DirectionTraits& traitsOf(Direction direction);

}  // namespace bindscan
