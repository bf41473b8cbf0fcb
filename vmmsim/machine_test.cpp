#include "machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// Code at 0 and data behind the code and constant data, at `data`: a count, a target address
// and a word to store to harmlessly. One translated block:
//   0x00  push {r4, lr}
//   0x02  mov.w r1, #data
//   0x06  ldr r2, [r1]
//   0x08  adds r2, #1
//   0x0a  str r2, [r1]        the count goes up before the store below
//   0x0c  ldr r3, [r1, #4]
//   0x0e  movs r0, #0x55
//   0x10  str r0, [r3]        the store to the target, in the middle of the block
//   0x12  adds r4, #1
//   0x14  pop {r4, pc}
constexpr unsigned char kCode[] = {0x10, 0xb5, 0x4f, 0xf4, 0x00, 0x00, 0x0a, 0x68,
                                   0x01, 0x32, 0x0a, 0x60, 0x4b, 0x68, 0x55, 0x20,
                                   0x18, 0x60, 0x01, 0x34, 0x10, 0xbd};
constexpr std::uint32_t kStore = 0x10;

// Where the data starts, and the mov.w immediate's two encoded bytes for it. The emulator's pages
// are 1 KiB: at 0x100 all of the code shares its page with data, at 0x1000 none of it does, at
// 0x500 the first page holds only code and the second both.
struct Layout {
  std::uint32_t data;
  unsigned char immediate[2];
};
constexpr Layout kLayouts[] = {
    {0x100, {0x80, 0x71}}, {0x1000, {0x80, 0x51}}, {0x500, {0xa0, 0x61}}};

ElfProgram storeProgram(const Layout& layout) {
  ElfProgram program;
  program.binary.assign(std::begin(kCode), std::end(kCode));
  program.binary[4] = layout.immediate[0];
  program.binary[5] = layout.immediate[1];
  program.binary.resize(layout.data + 12, 0);
  program.sections = {{".text", 0, layout.data, true, false},
                      {".data", layout.data, 12, true, true}};
  program.readOnlyEnd = layout.data;
  program.memoryEnd = layout.data + 12;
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
  for (const Layout& layout : kLayouts) {
    const std::uint32_t count = layout.data;
    const std::uint32_t target = layout.data + 4;
    const std::uint32_t harmless = layout.data + 8;
    const Case cases[] = {
        {0x0, FaultKind::writeToCode},              // over the block's own first instruction
        {layout.data - 4, FaultKind::writeToCode},  // the last word of constant data
        {0x40000000, FaultKind::writeOutside},
        {kStackBase - 16, FaultKind::stackOverflow},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "data at " << layout.data << ", store to " << c.target);
      std::unique_ptr<Machine> machine;
      std::string error;
      ASSERT_TRUE(Machine::create(storeProgram(layout), 1024, 1000, &machine, &error)) << error;
      ASSERT_TRUE(machine->write(target, &harmless, 4));
      // Cycles that return first, so that the block is translated and the count is not 0.
      for (int cycle = 0; cycle < 2; ++cycle) {
        const CycleOutcome outcome = machine->runCycle();
        ASSERT_TRUE(outcome.returned);
        EXPECT_EQ(outcome.instructions, 10u);
      }
      const std::uint32_t stackUse = machine->stackUse();
      ASSERT_TRUE(machine->write(target, &c.target, 4));
      const CycleOutcome outcome = machine->runCycle();
      ASSERT_FALSE(outcome.returned);
      EXPECT_EQ(outcome.fault.kind, c.kind);
      EXPECT_EQ(outcome.fault.pc, kStore);
      EXPECT_EQ(outcome.fault.address, c.target);
      EXPECT_EQ(outcome.fault.sp, kStackBase + 1024 - 8);
      EXPECT_EQ(outcome.fault.lr, 0x30000001u);
      // The replay started from the cycle's memory: the count went up once for this cycle.
      EXPECT_EQ(readWord(*machine, count), 3u);
      EXPECT_EQ(machine->stackUse(), stackUse);

      // The engine runs on after a replay.
      ASSERT_TRUE(machine->write(target, &harmless, 4));
      if (c.kind == FaultKind::writeToCode) continue;  // the store may have taken the code
      EXPECT_TRUE(machine->runCycle().returned);
      EXPECT_EQ(readWord(*machine, count), 4u);
    }
  }
}

TEST(MachineTest, TheBudgetStopsAtTheInstructionPastIt) {
  std::unique_ptr<Machine> machine;
  std::string error;
  ASSERT_TRUE(Machine::create(storeProgram(kLayouts[0]), 1024, 6, &machine, &error)) << error;
  const std::uint32_t harmless = kLayouts[0].data + 8;
  ASSERT_TRUE(machine->write(kLayouts[0].data + 4, &harmless, 4));
  const CycleOutcome outcome = machine->runCycle();
  ASSERT_FALSE(outcome.returned);
  EXPECT_EQ(outcome.fault.kind, FaultKind::budget);
  EXPECT_EQ(outcome.fault.pc, 0x0eu);  // the seventh instruction
  EXPECT_EQ(outcome.fault.number, 6u);
}

}  // namespace
}  // namespace vmmsim
