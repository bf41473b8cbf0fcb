#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vmmsim {

// The deepest recursion in a stack of calls: the function seen most often in it.
struct Recursion {
  std::uint32_t function = 0;  // its start address
  std::size_t depth = 0;       // how often the stack holds it
  std::size_t outermost = 0;   // the frame of its outermost call; the frames above are its callers
  // Whether the recursion is what fills the stack, rather than a call chain that is simply
  // deep: seen often, in most of the frames.
  bool fillsStack = false;
};

// Recursions this deep that hold this share of the frames are taken for one that does not end.
inline constexpr std::size_t kEndlessDepth = 8;
inline constexpr std::size_t kEndlessShareInQuarters = 3;

// The deepest recursion among the frames' functions (their start addresses, innermost first);
// none when no function is seen twice. Of two as deep, the one nearer the fault.
std::optional<Recursion> deepestRecursion(const std::vector<std::uint32_t>& functions);

}  // namespace vmmsim
