#include "machine.h"

#include <gtest/gtest.h>

#include <optional>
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

namespace vmmsim {
namespace {

// A program of halfwords at 0, its code read-only up to `codeEnd`, a writable word at 0x400.
ElfProgram codeProgram(const std::vector<std::uint16_t>& code) {
  ElfProgram program;
  for (const std::uint16_t h : code) {
    program.binary.push_back(static_cast<unsigned char>(h));
    program.binary.push_back(static_cast<unsigned char>(h >> 8));
  }
  const auto size = static_cast<std::uint32_t>(program.binary.size());
  program.binary.resize(0x408, 0);
  program.sections = {{".text", 0, size, true, false}, {".data", 0x400, 8, true, true}};
  return program;
}

// r1 = 0x401 (an odd address in the data), then the instruction under test, then r0 = 7 and a
// return.
std::vector<std::uint16_t> around(const std::vector<std::uint16_t>& instruction) {
  std::vector<std::uint16_t> code = {0xf240, 0x4101};  // movw r1, #0x401
  code.insert(code.end(), instruction.begin(), instruction.end());
  code.insert(code.end(), {0x2007, 0x4770});  // movs r0, #7; bx lr
  return code;
}

TEST(MachineTest, InstructionsTheCoreRunsOtherwiseThanTheEmulator) {
  struct Case {
    const char* text;
    std::vector<std::uint16_t> instruction;
    std::optional<FaultKind> kind;  // none: the cycle returns
    std::uint32_t address = 0;
    std::uint32_t pc = 4;
  };
  const Case cases[] = {
      {"nop", {0xbf00}, std::nullopt},
      {"yield", {0xbf10}, std::nullopt},
      {"sev", {0xbf40}, std::nullopt},
      {"yield.w", {0xf3af, 0x8001}, std::nullopt},
      {"wfi", {0xbf30}, FaultKind::waitForInterrupt, 4},
      {"wfi.w", {0xf3af, 0x8003}, FaultKind::waitForInterrupt, 4},
      {"wfe", {0xbf20}, FaultKind::waitForEvent, 4},
      {"vadd.f32 s0, s0, s1", {0xee30, 0x0a20}, FaultKind::coprocessor, 4},
      {"mcr p15", {0xee01, 0x0f10}, FaultKind::coprocessor, 4},
      {"ldrd r2, r3, [r1]", {0xe9d1, 0x2300}, FaultKind::unalignedAccess, 0x401},
      {"strd r2, r3, [r1, #4]", {0xe9c1, 0x2301}, FaultKind::unalignedAccess, 0x405},
      {"ldm r1, {r2, r3}", {0xc90c}, FaultKind::unalignedAccess, 0x401},
      {"subs r1, #1; ldrd r2, r3, [r1]", {0x3901, 0xe9d1, 0x2300}, std::nullopt},
      {"subs r1, #1; stm.w r1, {r2, r3}", {0x3901, 0xe881, 0x000c}, std::nullopt},
      {"ldr r2, [r1]", {0x680a}, std::nullopt},  // unaligned single words are allowed
      // After a branch, in a block of their own, where the base register is as the block starts.
      {"b; ldrd r2, r3, [r1]", {0xe7ff, 0xe9d1, 0x2300}, FaultKind::unalignedAccess, 0x401, 6},
      {"b; subs r1, #1; ldrd r2, r3, [r1]", {0xe7ff, 0x3901, 0xe9d1, 0x2300}, std::nullopt},
      {"subs r1, #1; b; ldm r1!, {r2}; ldrd r2, r3, [r1, #-4]",
       {0x3901, 0xe7ff, 0xc904, 0xe951, 0x2301},
       std::nullopt},
      {"b; ldm r1!, {r2}; ldrd r2, r3, [r1, #-4]",
       {0xe7ff, 0xc904, 0xe951, 0x2301},
       FaultKind::unalignedAccess,
       0x401,
       6},
      // An instruction before it in the block faults first.
      {"movt r2, #0x4000; b; ldr r0, [r2]; ldrd r2, r3, [r1]",
       {0xf2c4, 0x0200, 0xe7ff, 0x6810, 0xe9d1, 0x2300},
       FaultKind::readOutside,
       0x40000000,
       0xa},
      // In IT blocks, where only those whose condition holds run (r1 is not 0).
      {"cmp r1, #0; it eq; ldrdeq r2, r3, [r1]", {0x2900, 0xbf08, 0xe9d1, 0x2300}, std::nullopt},
      {"cmp r1, #0; it ne; ldrdne r2, r3, [r1]",
       {0x2900, 0xbf18, 0xe9d1, 0x2300},
       FaultKind::unalignedAccess,
       0x401,
       8},
      {"cmp r1, #0; b; it eq; ldrdeq r2, r3, [r1]",
       {0x2900, 0xe7ff, 0xbf08, 0xe9d1, 0x2300},
       std::nullopt},
      {"cmp r1, #0; b; ite eq; ldrdeq r2, r3, [r1]; ldmne r1, {r2}",
       {0x2900, 0xe7ff, 0xbf0c, 0xe9d1, 0x2300, 0xc904},
       FaultKind::unalignedAccess,
       0x401,
       0xe},
      {"cmp r1, #0; it eq; vaddeq.f32 s0, s0, s1", {0x2900, 0xbf08, 0xee30, 0x0a20}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<Machine> machine;
    std::string error;
    ASSERT_TRUE(Machine::create(codeProgram(around(c.instruction)), 1024, 1000, &machine, &error))
        << error;
    // Twice: when the block is new, and when it is known.
    for (int cycle = 0; cycle < 2; ++cycle) {
      const CycleOutcome outcome = machine->runCycle();
      ASSERT_EQ(outcome.returned, !c.kind);
      if (!c.kind) {
        continue;
      }
      EXPECT_EQ(outcome.fault.kind, *c.kind);
      EXPECT_EQ(outcome.fault.pc, c.pc);
      EXPECT_EQ(outcome.fault.address, c.address);
    }
  }
}

TEST(MachineTest, BranchesOutOfTheProgramAreFoundAtTheBranch) {
  struct Case {
    const char* text;
    std::uint32_t target;
    FaultKind kind;
    std::uint32_t address;
  };
  const Case cases[] = {
      {"an exception return", 0xfffffff9, FaultKind::exceptionReturn, 0xfffffff9},
      {"beside the return address", 0x30000005, FaultKind::returnPageJump, 0x30000004},
      {"past the return page", 0x30000401, FaultKind::fetchOutside, 0x30000400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // ldr r0, [pc, #4]; nop; bx r0; nop; .word target
    std::vector<std::uint16_t> code = {0x4801,
                                       0xbf00,
                                       0x4700,
                                       0xbf00,
                                       static_cast<std::uint16_t>(c.target),
                                       static_cast<std::uint16_t>(c.target >> 16)};
    std::unique_ptr<Machine> machine;
    std::string error;
    ASSERT_TRUE(Machine::create(codeProgram(code), 1024, 1000, &machine, &error)) << error;
    const CycleOutcome outcome = machine->runCycle();
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(outcome.fault.kind, c.kind);
    EXPECT_EQ(outcome.fault.address, c.address);
    if (c.kind != FaultKind::fetchOutside) {
      EXPECT_EQ(outcome.fault.branch, 4u);
    }
  }
}

TEST(MachineTest, MemoryFollowsTheSections) {
  // Constant data after the writable data, on a page of its own and on the data's page; a hole
  // between them; a .bss far above.
  // movw r1, #0x400; ldr r2, [r1, #4]; adds r2, #1; str r2, [r1, #4]; ldr r3, [r1];
  // str r2, [r3]; bx lr
  ElfProgram program =
      codeProgram({0xf240, 0x4100, 0x684a, 0x3201, 0x604a, 0x680b, 0x601a, 0x4770});
  program.binary.resize(0x1000, 0);
  program.sections.push_back({".rodata", 0x408, 8, true, false});
  program.sections.push_back({".rodata2", 0xC00, 16, true, false});
  program.sections.push_back({".bss", 0x1FF00000, 16, false, true});
  struct Case {
    std::uint32_t target;  // where the second store goes
    std::optional<FaultKind> kind;
  };
  const Case cases[] = {
      {0x404, std::nullopt},              // the writable data
      {0x1FF0000C, std::nullopt},         // the .bss far up
      {0x40C, FaultKind::writeToCode},    // constant data on the data's page
      {0xC04, FaultKind::writeToCode},    // constant data on its own page
      {0x800, FaultKind::writeOutside},   // the hole between them
      {0x1000, FaultKind::writeOutside},  // past the last page of the program's start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::unique_ptr<Machine> machine;
    std::string error;
    ASSERT_TRUE(Machine::create(program, 1024, 1000, &machine, &error)) << error;
    ASSERT_TRUE(machine->write(0x400, &c.target, 4));
    const CycleOutcome outcome = machine->runCycle();
    ASSERT_EQ(outcome.returned, !c.kind);
    if (c.kind) {
      EXPECT_EQ(outcome.fault.kind, *c.kind);
      EXPECT_EQ(outcome.fault.address, c.target);
      EXPECT_EQ(outcome.fault.pc, 0xcu);
    }
  }
}

TEST(MachineTest, AProgramThatReachesTheStackGuardIsRefused) {
  ElfProgram program = codeProgram({0x4770});
  program.sections.push_back({".bss", kStackBase - 0x100, 0x80, false, true});
  std::unique_ptr<Machine> machine;
  std::string error;
  EXPECT_FALSE(Machine::create(program, 1024, 1000, &machine, &error));
  EXPECT_EQ(error,
            "section .bss at 0x1fffff00 reaches into the 65536 bytes below the stack at "
            "0x20000000, where an access is a stack overflow: the program must end by 0x1fff0000");
  program.sections.back().address = kStackBase - kStackGuard - 0x80;
  EXPECT_TRUE(Machine::create(program, 1024, 1000, &machine, &error)) << error;
}

}  // namespace
}  // namespace vmmsim

namespace vmmsim {
namespace {

TEST(MachineTest, ABudgetRunOutInALoopNamesTheLoopsCode) {
  // movs r0, #0; loop: adds r0, #1; b loop
  const std::vector<std::uint16_t> code = {0x2000, 0x3001, 0xe7fd};
  // Shorter than the stretch of last instructions whose blocks are counted, and longer.
  for (const std::uint64_t budget : {100u, 50000u}) {
    SCOPED_TRACE(budget);
    std::unique_ptr<Machine> machine;
    std::string error;
    ASSERT_TRUE(Machine::create(codeProgram(code), 1024, budget, &machine, &error)) << error;
    for (int cycle = 0; cycle < 2; ++cycle) {
      const CycleOutcome outcome = machine->runCycle();
      ASSERT_FALSE(outcome.returned);
      EXPECT_EQ(outcome.fault.kind, FaultKind::budget);
      const std::vector<std::pair<std::uint32_t, std::uint32_t>> loop = {{2, 6}};
      EXPECT_EQ(outcome.fault.loop, loop);
    }
  }
}

}  // namespace
}  // namespace vmmsim
