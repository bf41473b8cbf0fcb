#include "recursion.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

TEST(DeepestRecursion, NoneWhenEachFunctionIsSeenOnce) {
  EXPECT_FALSE(deepestRecursion({0x10, 0x20, 0x30}));
  EXPECT_FALSE(deepestRecursion({}));
}

TEST(DeepestRecursion, TheMostFrequentFunctionWithItsOutermostCall) {
  // f recursing 3 deep under g under main; g's frame is the caller.
  const std::optional<Recursion> r = deepestRecursion({0x40, 0x40, 0x40, 0x20, 0x10});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->function, 0x40u);
  EXPECT_EQ(r->depth, 3u);
  EXPECT_EQ(r->outermost, 2u);
  EXPECT_FALSE(r->fillsStack);
}

TEST(DeepestRecursion, MutualRecursionCountsEachFunctionAndPrefersTheInnerOfEquals) {
  const std::optional<Recursion> r = deepestRecursion({0x50, 0x60, 0x50, 0x60, 0x10});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->function, 0x50u);
  EXPECT_EQ(r->depth, 2u);
  EXPECT_EQ(r->outermost, 2u);
}

TEST(DeepestRecursion, FillsTheStackWhenDeepAndMostOfTheFrames) {
  std::vector<std::uint32_t> frames(kEndlessDepth, 0x40);
  frames.push_back(0x10);
  EXPECT_TRUE(deepestRecursion(frames)->fillsStack);
  // As deep, but under a call chain that holds most of the frames.
  for (std::uint32_t f = 0x100; f < 0x100 + 4 * kEndlessDepth; f += 4) frames.push_back(f);
  EXPECT_FALSE(deepestRecursion(frames)->fillsStack);
  // Seen often enough in a short stack, but not deep enough.
  EXPECT_FALSE(deepestRecursion({0x40, 0x40, 0x40, 0x10})->fillsStack);
}

}  // namespace
}  // namespace vmmsim
