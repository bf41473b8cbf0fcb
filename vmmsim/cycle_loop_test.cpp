#include "cycle_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// A program assembled by hand, so that the loop runs without a cross compiler: In.x at 0x40,
// Out.y at 0x44, InOut.z at 0x48; each cycle sets y = x + 1 and increments z.
ElfProgram program(const std::vector<std::uint16_t>& code) {
  ElfProgram p;
  p.binary.assign(0x4C, 0);
  for (std::size_t i = 0; i < code.size(); ++i) {
    p.binary[2 * i] = static_cast<unsigned char>(code[i]);
    p.binary[2 * i + 1] = static_cast<unsigned char>(code[i] >> 8);
  }
  p.sections = {{".text", 0, 0x10, true, false},
                {".inputs", 0x40, 4, true, true},
                {".outputs", 0x44, 4, true, true},
                {".inoutputs", 0x48, 4, true, true}};
  p.readOnlyEnd = 0x10;
  p.memoryEnd = 0x4C;
  return p;
}

const std::vector<std::uint16_t> kAddOne = {
    0x2140,  // movs r1, #0x40
    0x6808,  // ldr r0, [r1]
    0x3001,  // adds r0, #1
    0x6048,  // str r0, [r1, #4]
    0x688A,  // ldr r2, [r1, #8]
    0x3201,  // adds r2, #1
    0x608A,  // str r2, [r1, #8]
    0x4770,  // bx lr
};

Variables variables() {
  Variables list(3);
  list[0] = {"x", Direction::input, 4, false, 0x40, 0x2000, 1};
  list[1] = {"y", Direction::output, 4, false, 0x44, 0x2001, 1};
  list[2] = {"z", Direction::inOut, 4, true, 0x48, 0x2002, 1};
  return list;
}

// Sets values before chosen cycles, records every snapshot and may stop the run.
class Recorder : public CycleObserver {
 public:
  struct Setting {
    std::uint64_t cycle;
    std::size_t variable;
    std::uint64_t value;
  };
  std::vector<Setting> settings;
  std::uint64_t stopAfter = ~std::uint64_t{0};
  std::vector<std::vector<std::uint64_t>> seen;
  int ends = 0;

  LoopAction beforeCycle(std::uint64_t cycle, CycleInputs& inputs) override {
    for (const Setting& s : settings)
      if (s.cycle == cycle) inputs.set(s.variable, s.value);
    return LoopAction::proceed;
  }
  LoopAction afterCycle(const CycleSnapshot& snapshot) override {
    std::vector<std::uint64_t> values;
    for (std::size_t i = 0; i < snapshot.variables().size(); ++i)
      values.push_back(snapshot.value(i));
    seen.push_back(values);
    return snapshot.cycle == stopAfter ? LoopAction::stop : LoopAction::proceed;
  }
  void endRun(const RunEnd&) override { ++ends; }
};

TEST(CycleLoopTest, InputsStayInOutputsHoldWhatTheyAreGiven) {
  const ElfProgram elf = program(kAddOne);
  const Variables list = variables();
  std::unique_ptr<CycleLoop> loop;
  std::string error;
  ASSERT_TRUE(CycleLoop::create(elf, "p.elf", list, 1024, 1000, &loop, &error)) << error;
  ASSERT_TRUE(loop->start({7, 0, static_cast<std::uint64_t>(-3)}, &error)) << error;
  Recorder recorder;
  recorder.settings = {{1, 0, 41}, {2, 2, 100}};
  loop->observe(&recorder);
  RunEnd end;
  ASSERT_TRUE(loop->run(4, &end, &error)) << error;
  const std::vector<std::vector<std::uint64_t>> expected = {
      {7, 8, static_cast<std::uint64_t>(-2)},
      {41, 42, static_cast<std::uint64_t>(-1)},
      {41, 42, 101},
      {41, 42, 102},
  };
  EXPECT_EQ(recorder.seen, expected);
  EXPECT_EQ(end.instructions.cycles(), 4u);
  EXPECT_EQ(end.instructions.minimum(), 8u);
  EXPECT_FALSE(end.fault);
  EXPECT_EQ(end.stoppedBy, nullptr);
  EXPECT_EQ(recorder.ends, 1);
}

TEST(CycleLoopTest, AnObserverEndsTheRun) {
  const ElfProgram elf = program(kAddOne);
  const Variables list = variables();
  std::unique_ptr<CycleLoop> loop;
  std::string error;
  ASSERT_TRUE(CycleLoop::create(elf, "p.elf", list, 1024, 1000, &loop, &error)) << error;
  ASSERT_TRUE(loop->start({0, 0, 0}, &error));
  Recorder first;
  Recorder second;
  first.stopAfter = 1;
  loop->observe(&first);
  loop->observe(&second);
  RunEnd end;
  ASSERT_TRUE(loop->run(10, &end, &error));
  EXPECT_EQ(end.stoppedBy, &first);
  EXPECT_EQ(end.instructions.cycles(), 2u);
  EXPECT_EQ(first.seen.size(), 2u);
  EXPECT_EQ(second.seen.size(), 1u);  // the stop comes before the later observers
  EXPECT_EQ(second.ends, 1);
}

TEST(CycleLoopTest, AFaultEndsTheRunAtItsInstruction) {
  // A store through a null pointer, into the code: the exact instruction, not its block's start.
  const ElfProgram elf = program({0x2100, 0x3001, 0x6008, 0x4770});
  const Variables list = variables();
  std::unique_ptr<CycleLoop> loop;
  std::string error;
  ASSERT_TRUE(CycleLoop::create(elf, "p.elf", list, 1024, 1000, &loop, &error)) << error;
  ASSERT_TRUE(loop->start({0, 0, 0}, &error));
  Recorder recorder;
  loop->observe(&recorder);
  RunEnd end;
  ASSERT_TRUE(loop->run(3, &end, &error));
  ASSERT_TRUE(end.fault);
  EXPECT_EQ(end.fault->cycle, 0u);
  EXPECT_EQ(end.fault->fault.kind, FaultKind::writeToCode);
  EXPECT_EQ(end.fault->fault.pc, 4u);
  EXPECT_EQ(end.fault->fault.address, 0u);
  EXPECT_TRUE(recorder.seen.empty());
  EXPECT_EQ(recorder.ends, 1);
}

TEST(CycleLoopTest, AVariableOutsideTheProgramIsRefused) {
  const ElfProgram elf = program(kAddOne);
  Variables list = variables();
  list[1].address = 0xFFFFFFFE;  // and its size wraps past 2^32
  std::unique_ptr<CycleLoop> loop;
  std::string error;
  EXPECT_FALSE(CycleLoop::create(elf, "p.elf", list, 1024, 1000, &loop, &error));
  EXPECT_EQ(error,
            "p.elf: error: the debug information places Out.y at 0xfffffffe, outside the "
            "program's memory");
}

}  // namespace
}  // namespace vmmsim
