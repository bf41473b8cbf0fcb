/*
 * Checks the condition codes against the flags, and walks IT instructions through the states they
 * set up. The walk uses itStateSetBy for the first state, then itCondition and itAdvance in turn,
 * as code stepping through a block would.
 */
#include "conditional_execution.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// The flags where conditionPasses reads them, in the top four bits of xPSR.
constexpr std::uint32_t kN = 1u << 31;
constexpr std::uint32_t kZ = 1u << 30;
constexpr std::uint32_t kC = 1u << 29;
constexpr std::uint32_t kV = 1u << 28;

TEST(ConditionalExecutionTest, ConditionsAgainstTheFlags) {
  struct Case {
    const char* text;
    std::uint8_t condition;
    std::uint32_t passing;
    std::uint32_t failing;
  };
  // Each row has flags that pass and flags that fail. "gt" passes with 0 because N equals V when
  // both are clear, and Z is clear.
  const Case cases[] = {
      {"eq", 0x0, kZ, 0},       {"ne", 0x1, 0, kZ},       {"cs", 0x2, kC, 0},
      {"cc", 0x3, 0, kC},       {"mi", 0x4, kN, 0},       {"pl", 0x5, 0, kN},
      {"vs", 0x6, kV, 0},       {"vc", 0x7, 0, kV},       {"hi", 0x8, kC, kC | kZ},
      {"ls", 0x9, kC | kZ, kC}, {"ge", 0xA, kN | kV, kN}, {"lt", 0xB, kV, kN | kV},
      {"gt", 0xC, 0, kZ},       {"le", 0xD, kN, kN | kV}, {"al", 0xE, kN | kZ | kC | kV, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(conditionPasses(c.condition, c.passing));
    // "al" has no failing flags, so the last value of its row goes unused.
    if (c.condition != kConditionAlways) {
      EXPECT_FALSE(conditionPasses(c.condition, c.failing));
    }
  }
}

TEST(ConditionalExecutionTest, TheConditionsOfAnItBlocksInstructions) {
  struct Case {
    const char* text;
    std::vector<unsigned char> bytes;
    std::vector<std::uint8_t> conditions;  // of the instructions after it, then always
  };
  // For "ite eq" the state starts as 0x0C, condition 0; advancing gives 0x18, condition 1, and
  // then 0.
  const Case cases[] = {
      {"it eq", {0x08, 0xbf}, {0x0}},
      {"ite eq", {0x0c, 0xbf}, {0x0, 0x1}},
      {"itte ne", {0x1a, 0xbf}, {0x1, 0x1, 0x0}},
      {"itete gt", {0xcb, 0xbf}, {0xC, 0xD, 0xC, 0xD}},
      {"itttt cs", {0x21, 0xbf}, {0x2, 0x2, 0x2, 0x2}},
      {"nop", {0x00, 0xbf}, {}},
      {"a 32-bit instruction", {0xaf, 0xf3, 0x00, 0x80}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint8_t state = itStateSetBy(c.bytes.data(), c.bytes.size());
    for (const std::uint8_t condition : c.conditions) {
      EXPECT_EQ(itCondition(state), condition);
      state = itAdvance(state);
    }
    EXPECT_EQ(state, 0);
    EXPECT_EQ(itCondition(state), kConditionAlways);
  }
}

}  // namespace
}  // namespace vmmsim
