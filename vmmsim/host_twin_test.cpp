#include "host_twin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "vmmsim/messages.h"

namespace vmmsim {
namespace {

// The header of a twin whose In and Out have 4 bytes each and which has no InOut.
const char* const kHeader =
    "printf 'VMT1\\004\\000\\000\\000\\004\\000\\000\\000\\000\\000\\000\\000'\n";
// Each cycle: takes the 'C' and In's 4 bytes and answers them as Out.
const char* const kEcho = "while [ \"$(head -c 1)\" = C ]; do head -c 4; done\n";

// A stand-in twin: a shell script in the test's temporary directory.
std::string standIn(const std::string& name, const std::string& body) {
  const std::string path = testing::TempDir() + "host_twin_test_" + name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
  return path;
}

Variables program() {
  Variables variables(2);
  variables[0] = Variable{"demand", Direction::input, 4, false, 0x20000000};
  variables[1] = Variable{"torque", Direction::output, 4, false, 0x20000010};
  return variables;
}

MapStatementLines statementLines() {
  MapStatementLines lines;
  lines.lines[0] = {3};
  lines.lines[1] = {4};
  return lines;
}

// The target's view of one cycle: torque as the snapshot has it.
struct Cycle {
  std::uint64_t number;
  std::uint32_t torque;
};

LoopAction afterCycle(HostTwin& twin, const Variables& variables, const Cycle& cycle) {
  std::uint32_t values[2] = {0, cycle.torque};
  const std::vector<const unsigned char*> places = {
      reinterpret_cast<const unsigned char*>(&values[0]),
      reinterpret_cast<const unsigned char*>(&values[1])};
  CycleSnapshot snapshot(variables, places);
  snapshot.cycle = cycle.number;
  return twin.afterCycle(snapshot);
}

// Sets demand before each cycle, as a stimulus does.
class Demand : public CycleObserver {
 public:
  explicit Demand(std::uint64_t value) : value_(value) {}
  LoopAction beforeCycle(std::uint64_t /*cycle*/, CycleInputs& inputs) override {
    inputs.set(0, value_);
    return LoopAction::proceed;
  }

 private:
  std::uint64_t value_;
};

class Ignored : public CycleInputs {
 public:
  void set(std::size_t /*variable*/, std::uint64_t /*value*/) override {}
};

TEST(HostTwin, RefusesATwinWhoseStructuresDiffer) {
  const Variables variables = program();
  struct Case {
    const char* name;
    std::string body;
    std::string error;
  };
  const std::string wrongIn = standIn(
      "wrong_in", "printf 'VMT1\\002\\000\\000\\000\\004\\000\\000\\000\\000\\000\\000\\000'\n");
  const std::string wrongInOut = standIn(
      "wrong_inout", "printf 'VMT1\\004\\000\\000\\000\\004\\000\\000\\000\\010\\000\\000\\000'\n");
  const std::string silent = standIn("silent", "exit 0\n");
  const std::string stranger = standIn("stranger", "printf 'XYZ10123456789ab'\n");
  for (const Case& c : {Case{"In", wrongIn, msg::twinSizeMismatch(wrongIn, "In", 2, 4)},
                        Case{"InOut", wrongInOut, msg::twinSizeMismatch(wrongInOut, "InOut", 8, 0)},
                        Case{"no header", silent, msg::twinNoHeader(silent)},
                        Case{"another program", stranger, msg::twinNoHeader(stranger)}}) {
    SCOPED_TRACE(c.name);
    HostTwin twin(variables, 2, c.body, "motor.elf", "motor.cpp", statementLines());
    std::string error;
    EXPECT_FALSE(twin.start({0, 0}, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(HostTwin, AgreesCycleByCycleUntilTheFirstDifference) {
  const Variables variables = program();
  HostTwin twin(variables, 2, standIn("echo", std::string(kHeader) + kEcho), "motor.elf",
                "motor.cpp", statementLines());
  std::string error;
  ASSERT_TRUE(twin.start({5, 0}, &error)) << error;
  // The initial input, then the stimulus's, reach the twin.
  EXPECT_EQ(afterCycle(twin, variables, {0, 5}), LoopAction::proceed);
  Demand demand(7);
  Ignored target;
  EXPECT_EQ(twin.feeding(demand).beforeCycle(1, target), LoopAction::proceed);
  EXPECT_EQ(afterCycle(twin, variables, {1, 7}), LoopAction::proceed);
  EXPECT_EQ(twin.failure(), "");
  EXPECT_EQ(afterCycle(twin, variables, {2, 8}), LoopAction::stop);
  EXPECT_EQ(twin.failure(), msg::twinDiffers("motor.cpp:4", 2, "torque", "8", "7") + "\n" +
                                msg::twinDiffersNote("motor.cpp:4"));
}

TEST(HostTwin, ATwinThatStopsMidCycle) {
  const Variables variables = program();
  // Takes the cycle, answers half of Out and ends, as a sanitizer's report ends it.
  const std::string name =
      standIn("half", std::string(kHeader) + "head -c 5 >/dev/null; printf '\\001\\000'; exit 1\n");
  HostTwin twin(variables, 2, name, "motor.elf", "motor.cpp", statementLines());
  std::string error;
  ASSERT_TRUE(twin.start({0, 0}, &error)) << error;
  EXPECT_EQ(afterCycle(twin, variables, {0, 1}), LoopAction::stop);
  EXPECT_EQ(twin.failure(), msg::twinStopped(name, 0));
}

}  // namespace
}  // namespace vmmsim
