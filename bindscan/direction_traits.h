#pragma once

#include <array>
#include <string_view>

#include "image_layout.h"
#include "statement/direction.h"

namespace bindscan {

// The texts generated for each direction.
struct DirectionTraits {
  statement::Direction direction;
  std::string_view structType;   // the packed structure's type in mapping.h
  std::string_view variable;     // the variable of that type
  std::string_view section;      // the linker section of the variable, in mapping.cpp
  std::string_view listKeyword;  // the section keyword of mapping.txt, as imgpack reads it
};

// In the order of statement::kDirectionWords: input, output and in-/output.
inline constexpr std::array<DirectionTraits, 3> kDirections = {{
    {statement::Direction::input, "in_type", "In", ".inputs", image_format::kSectionKeywords[0]},
    {statement::Direction::output, "out_type", "Out", ".outputs",
     image_format::kSectionKeywords[1]},
    {statement::Direction::inOut, "inOut_type", "InOut", ".inoutputs",
     image_format::kSectionKeywords[2]},
}};

}  // namespace bindscan
