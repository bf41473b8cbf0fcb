#include "machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// Code at 0, then a count at 0x100, a target address at 0x104 and a word at 0x108 to store to
// harmlessly. One translated block:
//   0x00  push {r4, lr}
//   0x02  mov.w r1, #0x100
//   0x06  ldr r2, [r1]
//   0x08  adds r2, #1
//   0x0a  str r2, [r1]        the count goes up before the store below
//   0x0c  ldr r3, [r1, #4]
//   0x0e  movs r0, #0x55
//   0x10  str r0, [r3]        the store to the target, in the middle of the block
//   0x12  adds r4, #1
//   0x14  pop {r4, pc}
constexpr unsigned char kCode[] = {0x10, 0xb5, 0x4f, 0xf4, 0x80, 0x71, 0x0a, 0x68,
                                   0x01, 0x32, 0x0a, 0x60, 0x4b, 0x68, 0x55, 0x20,
                                   0x18, 0x60, 0x01, 0x34, 0x10, 0xbd};
constexpr std::uint32_t kStore = 0x10;
constexpr std::uint32_t kCount = 0x100;
constexpr std::uint32_t kTarget = 0x104;
constexpr std::uint32_t kHarmless = 0x108;

ElfProgram storeProgram() {
  ElfProgram program;
  program.binary.assign(std::begin(kCode), std::end(kCode));
  program.binary.resize(0x10c, 0);
  program.readOnlyEnd = kCount;
  program.memoryEnd = 0x10c;
  return program;
}

std::uint32_t readWord(Machine& machine, std::uint32_t address) {
  std::uint32_t value = 0;
  EXPECT_TRUE(machine.read(address, &value, sizeof value));
  return value;
}

TEST(MachineTest, AFaultingStoreIsFoundAtItsInstructionWithTheCycleRunOnce) {
  struct Case {
    std::uint32_t target;
    FaultKind kind;
  };
  const Case cases[] = {
      {0x0, FaultKind::writeToCode},  // over the block's own first instruction
      {0x40000000, FaultKind::writeOutside},
      {kStackBase - 16, FaultKind::stackOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::unique_ptr<Machine> machine;
    std::string error;
    ASSERT_TRUE(Machine::create(storeProgram(), 1024, 1000, &machine, &error)) << error;
    const std::uint32_t harmless = kHarmless;
    ASSERT_TRUE(machine->write(kTarget, &harmless, 4));
    // Cycles that return first, so that the block is translated and the count is not 0.
    for (int cycle = 0; cycle < 2; ++cycle) {
      const CycleOutcome outcome = machine->runCycle();
      ASSERT_TRUE(outcome.returned);
      EXPECT_EQ(outcome.instructions, 10u);
    }
    const std::uint32_t stackUse = machine->stackUse();
    ASSERT_TRUE(machine->write(kTarget, &c.target, 4));
    const CycleOutcome outcome = machine->runCycle();
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(outcome.fault.kind, c.kind);
    EXPECT_EQ(outcome.fault.pc, kStore);
    EXPECT_EQ(outcome.fault.address, c.target);
    EXPECT_EQ(outcome.fault.sp, kStackBase + 1024 - 8);
    EXPECT_EQ(outcome.fault.lr, 0x30000001u);
    // The replay started from the cycle's memory: the count went up once for this cycle.
    EXPECT_EQ(readWord(*machine, kCount), 3u);
    EXPECT_EQ(machine->stackUse(), stackUse);

    // The engine runs on after a replay.
    ASSERT_TRUE(machine->write(kTarget, &harmless, 4));
    if (c.kind == FaultKind::writeToCode) continue;  // the store took the code with it
    EXPECT_TRUE(machine->runCycle().returned);
    EXPECT_EQ(readWord(*machine, kCount), 4u);
  }
}

TEST(MachineTest, TheBudgetStopsAtTheInstructionPastIt) {
  std::unique_ptr<Machine> machine;
  std::string error;
  ASSERT_TRUE(Machine::create(storeProgram(), 1024, 6, &machine, &error)) << error;
  const std::uint32_t harmless = kHarmless;
  ASSERT_TRUE(machine->write(kTarget, &harmless, 4));
  const CycleOutcome outcome = machine->runCycle();
  ASSERT_FALSE(outcome.returned);
  EXPECT_EQ(outcome.fault.kind, FaultKind::budget);
  EXPECT_EQ(outcome.fault.pc, 0x0eu);  // the seventh instruction
  EXPECT_EQ(outcome.fault.number, 6u);
}

}  // namespace
}  // namespace vmmsim
