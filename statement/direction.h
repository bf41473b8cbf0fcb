#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace statement {

enum class Direction { undefined = 0, input = 1, output = 2, inOut = 3 };

// At most this many statements of one direction; the next one is a fault.
inline constexpr int kLimitPerDirection = 16;

// The words a statement may use for a direction, and what the program does with the object.
struct DirectionWords {
  Direction direction;
  std::array<std::string_view, 3> words;  // unused places are empty; the first is its name
  bool reads;                             // the program reads the object
  bool writes;                            // the program writes the object
};

// Input, output and in-/output: the order of every per-direction table and output.
inline constexpr std::array<DirectionWords, 3> kDirectionWords = {{
    {Direction::input, {"input", "Input", ""}, true, false},
    {Direction::output, {"output", "Output", ""}, false, true},
    {Direction::inOut, {"inout", "Inout", "InOut"}, true, true},
}};

// The direction a word names; undefined for any other text, the empty one included.
Direction directionOf(std::string_view word);

// The place of a defined direction in kDirectionWords and in every per-direction table.
std::size_t directionSlot(Direction direction);

// The words of a defined direction.
const DirectionWords& wordsOf(Direction direction);

// The name of a defined direction in messages: "input", "output" or "inout".
inline std::string_view directionName(Direction direction) { return wordsOf(direction).words[0]; }

}  // namespace statement
