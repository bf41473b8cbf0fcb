/*
 * Runs readConnections on small texts against one fixed program and one fixed unit. The first test
 * checks the fields of accepted rows, the second the exact message, with line and column, for each
 * kind of fault. The two fixtures share some names on purpose of the lookup rules, so changing a
 * name or its position alters what both tests mean.
 */
#include "connection_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vmmsim {
namespace {

// The order matters, because the tests expect positions as indices: actualVelocity is 0 and
// targetTorque is 2. `mode` and `speed` also exist in the unit, which lets rows exercise names
// that both sides have.
Variables program() {
  Variables v;
  v.push_back(Variable{"actualVelocity", Direction::input, 2, true, 0x100});
  v.push_back(Variable{"enable", Direction::input, 1, false, 0x102});
  v.back().isBoolean = true;
  v.push_back(Variable{"targetTorque", Direction::output, 2, true, 0x200});
  v.push_back(Variable{"mode", Direction::inOut, 1, false, 0x300});
  v.push_back(Variable{"speed", Direction::output, 4, true, 0x204});
  return v;
}

// Positions count here as well: torque is 0 and speed is 1. `label` has a type that cannot be
// connected, and `inertia` is a parameter, so it serves as neither input nor output.
fmi::ModelDescription unit() {
  fmi::ModelDescription d;
  d.modelIdentifier = "motor";
  using fmi::Causality;
  using fmi::VariableType;
  d.variables = {
      {"torque", 0, Causality::input, fmi::Variability::continuous, VariableType::real, 0.0},
      {"speed", 1, Causality::output, fmi::Variability::continuous, VariableType::real, {}},
      {"mode", 2, Causality::input, fmi::Variability::discrete, VariableType::integer, {}},
      {"ready", 3, Causality::output, fmi::Variability::discrete, VariableType::boolean, {}},
      {"label", 4, Causality::output, fmi::Variability::discrete, VariableType::other, {}},
      {"inertia", 5, Causality::parameter, fmi::Variability::fixed, VariableType::real, 1.0},
  };
  return d;
}

TEST(Connections, ReadsEachDirectionAndItsScaling) {
  const Variables variables = program();
  const fmi::ModelDescription d = unit();
  std::vector<Connection> c;
  std::string error;
  // The four rows cover both directions, a prefixed unit name, empty gain and offset cells, and
  // saturate as empty, "yes", left off and "no". With no resolver, names have to come from the two
  // fixtures.
  ASSERT_TRUE(
      readConnections("from,to,gain,offset,saturate\n"
                      "Out.targetTorque,torque,0.001,0,\n"
                      "plant.speed,In.actualVelocity,2,-1,yes\n"
                      "InOut.mode,mode,,\n"
                      "ready,enable,,,no\n",
                      "c.csv", variables, d, nullptr, &c, &error))
      << error;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_TRUE(c[0].intoUnit);
  EXPECT_EQ(c[0].variable, 2u);
  EXPECT_EQ(c[0].unitVariable, 0u);
  // An exact comparison is fine here, as the text and the literal are the same decimal rounded to
  // a double.
  EXPECT_EQ(c[0].gain, 0.001);
  EXPECT_FALSE(c[1].intoUnit);
  EXPECT_EQ(c[1].variable, 0u);
  EXPECT_EQ(c[1].unitVariable, 1u);
  EXPECT_EQ(c[1].gain, 2);
  EXPECT_EQ(c[1].offset, -1);
  EXPECT_TRUE(c[1].saturate);
  EXPECT_EQ(c[2].gain, 1);
  EXPECT_EQ(c[2].offset, 0);
  EXPECT_EQ(c[2].line, 4u);
  EXPECT_FALSE(c[3].intoUnit);
  EXPECT_FALSE(c[3].saturate);
}

struct BadCase {
  const char* rows;
  const char* error;
};

TEST(Connections, EachFaultAtItsCell) {
  const BadCase cases[] = {
      {"",
       "c.csv:1:1: error: the first line must be the header from,to,gain,offset and, if "
       "wanted, saturate"},
      {"from,to,gain\n",
       "c.csv:1:1: error: the first line must be the header from,to,gain,offset and, if wanted, "
       "saturate"},
      {"from,to,gain,offset\nOut.targetTorque,torque,1\n",
       "c.csv:2:1: error: a row has from, to, gain, offset and, if its header has it, saturate"},
      {"from,to,gain,offset\nOut.targetTorque,thrust,1,0\n",
       "c.csv:2:18: error: neither the program nor the unit has a variable 'thrust'"},
      {"from,to,gain,offset\ntargetTorque,speed,1,0\n",
       "c.csv:2:14: error: the unit's variable 'speed' is not an input: the program cannot set "
       "it"},
      {"from,to,gain,offset\ninertia,actualVelocity,1,0\n",
       "c.csv:2:1: error: the unit's variable 'inertia' is not an output: the program cannot "
       "read it"},
      {"from,to,gain,offset\nplant.speed,Out.speed,1,0\n",
       "c.csv:2:13: error: 'Out.speed' is an output of the program: the unit can set only its "
       "inputs and in-/outputs"},
      {"from,to,gain,offset\nspeed,enable,1,0\n",
       "c.csv:2:1: error: 'speed' is not a Boolean and cannot set the Boolean 'enable'"},
      {"from,to,gain,offset\nlabel,actualVelocity,1,0\n",
       "c.csv:2:1: error: the unit's variable 'label' is neither Real, Integer nor Boolean"},
      {"from,to,gain,offset\ntorque,ready,1,0\n",
       "c.csv:2:8: error: a row connects the program with the unit: one of from and to is the "
       "program's variable"},
      {"from,to,gain,offset\nactualVelocity,targetTorque,1,0\n",
       "c.csv:2:16: error: a row connects the program with the unit: one of from and to is the "
       "unit's variable"},
      {"from,to,gain,offset\nplant.speed,actualVelocity,1,0\nready,actualVelocity,1,0\n",
       "c.csv:3:7: error: 'actualVelocity' is set by the row of line 2 already"},
      {"from,to,gain,offset\ntargetTorque,torque,fast,0\n",
       "c.csv:2:21: error: the gain 'fast' is not a number"},
      {"from,to,gain,offset\ntargetTorque,torque,1,1e999\n",
       "c.csv:2:23: error: the offset '1e999' is not a number"},
      {"from,to,gain,offset,saturate\nplant.speed,actualVelocity,1,0,always\n",
       "c.csv:2:32: error: the saturate cell 'always' is neither yes, no nor empty"},
      {"from,to,gain,offset\n\"targetTorque,torque,1,0\n",
       "c.csv:3:1: error: error parsing data while strict checking enabled"},
  };
  const Variables variables = program();
  const fmi::ModelDescription d = unit();
  for (const BadCase& c : cases) {
    // Fresh for each case, since a failing read can leave earlier rows behind, as the case with
    // two rows setting actualVelocity does.
    std::vector<Connection> connections;
    std::string error;
    EXPECT_FALSE(readConnections(c.rows, "c.csv", variables, d, nullptr, &connections, &error))
        << c.rows;
    // The whole message is compared, so a change of wording in the messages has to be made in this
    // table too.
    EXPECT_EQ(error, c.error) << c.rows;
  }
}

}  // namespace
}  // namespace vmmsim
