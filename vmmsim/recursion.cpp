/*
 * Counts in one pass how often each function occurs in a call stack, then picks the most frequent
 * and judges whether it fills the stack.
 */
#include "recursion.h"

#include <unordered_map>

namespace vmmsim {

std::optional<Recursion> deepestRecursion(const std::vector<std::uint32_t>& functions) {
  struct Seen {
    std::size_t count = 0;
    std::size_t innermost = 0;
    std::size_t outermost = 0;
  };
  std::unordered_map<std::uint32_t, Seen> seen;
  for (std::size_t i = 0; i < functions.size(); ++i) {
    Seen& s = seen[functions[i]];
    if (s.count == 0) s.innermost = i;
    ++s.count;
    s.outermost = i;
  }
  std::optional<Recursion> deepest;
  std::size_t deepestInnermost = 0;
  for (const auto& [function, s] : seen) {
    if (s.count < 2) continue;
    // The map's order is unspecified, so the smaller innermost index must settle equal depths.
    if (deepest &&
        (s.count < deepest->depth || (s.count == deepest->depth && s.innermost > deepestInnermost)))
      continue;
    deepest = Recursion{function, s.count, s.outermost, false};
    deepestInnermost = s.innermost;
  }
  if (deepest) {
    const std::size_t frames = deepest->outermost + 1;
    // In whole numbers: 8 frames of 9 pass, as 4 * 8 = 32 reaches 3 * 9 = 27.
    deepest->fillsStack =
        deepest->depth >= kEndlessDepth && 4 * frames >= kEndlessShareInQuarters * functions.size();
  }
  return deepest;
}

}  // namespace vmmsim
