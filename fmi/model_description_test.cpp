/*
 * Feeds small XML texts to readModelDescription and checks either what it fills in or why it
 * refuses. A helper wraps a CoSimulation element and some variables in an otherwise sound
 * document, so a test spells out just the part it is about. The tests read back a full
 * description, then a sparse one with its defaults, go through a table of refusals by kind and
 * detail, and end with a shared reference that is allowed.
 */
#include "model_description.h"

#include <gtest/gtest.h>

#include <string>

namespace fmi {
namespace {

// Both arguments are pasted in as they are, without escaping, so they must be well-formed XML
// unless the test wants a refusal. The raw string has to begin with the XML declaration itself: a
// line break before it would make the text not XML.
std::string unit(const std::string& coSimulation, const std::string& variables) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<fmiModelDescription fmiVersion="2.0" modelName="m" guid="{g-1}">
  )" + coSimulation +
         R"(
  <DefaultExperiment startTime="0" stepSize="0.001"/>
  <ModelVariables>
)" + variables +
         R"(  </ModelVariables>
</fmiModelDescription>
)";
}

const std::string kCoSimulation =
    R"(<CoSimulation modelIdentifier="motor" canHandleVariableCommunicationStepSize="true"/>)";

TEST(ModelDescription, ReadsTheUnitAndEachVariable) {
  // torque, ticks and ready all have reference 0, which is accepted because they are a Real, an
  // Integer and a Boolean.
  const std::string xml = unit(
      kCoSimulation,
      R"(<ScalarVariable name="torque" valueReference="0" causality="input"><Real start="0.5"/></ScalarVariable>
<ScalarVariable name="speed" valueReference="1" causality="output" variability="continuous"><Real/></ScalarVariable>
<ScalarVariable name="ticks" valueReference="0" causality="output" variability="discrete"><Integer start="-3"/></ScalarVariable>
<ScalarVariable name="ready" valueReference="0" causality="parameter" variability="fixed"><Boolean start="true"/></ScalarVariable>
<ScalarVariable name="label" valueReference="7"><String start="x"/></ScalarVariable>
)");
  ModelDescription d;
  Problem problem;
  ASSERT_TRUE(readModelDescription(xml, &d, &problem)) << problem.detail;
  EXPECT_EQ(d.guid, "{g-1}");
  EXPECT_EQ(d.modelIdentifier, "motor");
  EXPECT_TRUE(d.canHandleVariableCommunicationStepSize);
  // Comparing an optional with a plain number fails when the optional is empty, so this checks
  // that the value is present as well as what it is.
  EXPECT_EQ(d.defaultStepSize, 0.001);
  EXPECT_EQ(d.defaultStartTime, 0.0);
  ASSERT_EQ(d.variables.size(), 5u);
  const ScalarVariable* torque = d.find("torque");
  // Ends the test here when the name is not found, since the next lines follow the pointer.
  ASSERT_NE(torque, nullptr);
  EXPECT_EQ(torque->causality, Causality::input);
  EXPECT_EQ(torque->type, VariableType::real);
  EXPECT_EQ(torque->start, 0.5);
  const ScalarVariable* ticks = d.find("ticks");
  EXPECT_EQ(ticks->type, VariableType::integer);
  EXPECT_EQ(ticks->variability, Variability::discrete);
  EXPECT_EQ(ticks->start, -3.0);
  EXPECT_EQ(d.find("speed")->valueReference, 1u);
  EXPECT_FALSE(d.find("speed")->start.has_value());
  EXPECT_EQ(d.find("ready")->start, 1.0);
  EXPECT_EQ(d.find("ready")->causality, Causality::parameter);
  // Without its attributes a variable is local and continuous.
  EXPECT_EQ(d.find("label")->causality, Causality::local);
  // The start "x" of a String does not end the reading, whereas "fast" on a Real is refused in the
  // table of bad cases.
  EXPECT_EQ(d.find("label")->type, VariableType::other);
  EXPECT_EQ(d.find("none"), nullptr);
}

TEST(ModelDescription, DefaultsWithoutStepSizeOrVariableSteps) {
  // Neither DefaultExperiment nor ModelVariables is there, and the text is still accepted: the
  // step size stays empty rather than 0, and the list of variables is empty.
  const std::string xml = R"(<fmiModelDescription fmiVersion="2.0" guid="g">
<CoSimulation modelIdentifier="m_1"/></fmiModelDescription>)";
  ModelDescription d;
  Problem problem;
  ASSERT_TRUE(readModelDescription(xml, &d, &problem)) << problem.detail;
  EXPECT_FALSE(d.canHandleVariableCommunicationStepSize);
  EXPECT_FALSE(d.defaultStepSize.has_value());
  EXPECT_TRUE(d.variables.empty());
}

struct BadCase {
  const char* what;
  std::string xml;
  ProblemKind kind;
  const char* detail;
};

TEST(ModelDescription, RefusesWhatCannotBeRun) {
  const std::string real = R"(<ScalarVariable name="a" valueReference="1"><Real/></ScalarVariable>
)";
  // The rows made with unit() differ from a sound document in one point, so the refusal can be put
  // down to it. A clash names the later variable: with a and b both Real at reference 1, the
  // detail is "b". A wrong root is reported by its own name in place of a version.
  const BadCase cases[] = {
      {"not XML", "this is not XML", ProblemKind::notXml, "line 1: syntax error"},
      {"unclosed", "<fmiModelDescription fmiVersion=\"2.0\">", ProblemKind::notXml,
       "line 1: no element found"},
      {"FMI 1.0", R"(<fmiModelDescription fmiVersion="1.0"/>)", ProblemKind::notFmi2, "1.0"},
      {"another root", "<model/>", ProblemKind::notFmi2, "model"},
      {"model exchange only", unit(R"(<ModelExchange modelIdentifier="m"/>)", real),
       ProblemKind::noCoSimulation, ""},
      {"no identifier", unit("<CoSimulation/>", real), ProblemKind::noModelIdentifier, ""},
      {"identifier as a path", unit(R"(<CoSimulation modelIdentifier="../../x"/>)", real),
       ProblemKind::badAttribute, "CoSimulation modelIdentifier"},
      {"shared reference",
       unit(kCoSimulation,
            real + R"(<ScalarVariable name="b" valueReference="1"><Real/></ScalarVariable>
)"),
       ProblemKind::duplicateValueReference, "b"},
      {"name twice",
       unit(kCoSimulation,
            real + R"(<ScalarVariable name="a" valueReference="2"><Real/></ScalarVariable>
)"),
       ProblemKind::duplicateName, "a"},
      {"reference not a number",
       unit(kCoSimulation,
            R"(<ScalarVariable name="a" valueReference="-1"><Real/></ScalarVariable>)"),
       ProblemKind::badAttribute, "a valueReference"},
      {"no reference", unit(kCoSimulation, R"(<ScalarVariable name="a"><Real/></ScalarVariable>)"),
       ProblemKind::badAttribute, "a valueReference"},
      {"unknown causality",
       unit(
           kCoSimulation,
           R"(<ScalarVariable name="a" valueReference="1" causality="sideways"><Real/></ScalarVariable>)"),
       ProblemKind::badAttribute, "a causality"},
      {"start not a number",
       unit(kCoSimulation,
            R"(<ScalarVariable name="a" valueReference="1"><Real start="fast"/></ScalarVariable>)"),
       ProblemKind::badAttribute, "a start"},
  };
  for (const BadCase& c : cases) {
    // New objects for each case, so nothing carries over from the one before. A new Problem holds
    // cannotOpenArchive, which no row expects, so a refusal that forgets to set the kind fails.
    ModelDescription d;
    Problem problem;
    EXPECT_FALSE(readModelDescription(c.xml, &d, &problem)) << c.what;
    EXPECT_EQ(problem.kind, c.kind) << c.what;
    EXPECT_EQ(problem.detail, c.detail) << c.what;
  }
}

// The counterpart of the "shared reference" row: a reference has to be unique within one type
// only, because FMI 2.0 reads and sets each type through its own functions.
TEST(ModelDescription, SharedReferencesOfDifferentTypesAreDistinct) {
  const std::string xml =
      unit(kCoSimulation, R"(<ScalarVariable name="a" valueReference="1"><Real/></ScalarVariable>
<ScalarVariable name="b" valueReference="1"><Integer/></ScalarVariable>
)");
  ModelDescription d;
  Problem problem;
  EXPECT_TRUE(readModelDescription(xml, &d, &problem)) << problem.detail;
}

}  // namespace
}  // namespace fmi
