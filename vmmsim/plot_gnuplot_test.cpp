#include "plot_gnuplot.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// Width 4 allows 8 columns, so cycles 8, 16 and 32 each force a merge, and the 40 cycles end as 5
// columns of 8.
PlotReducer sampleRun() {
  PlotReducer reducer(2, 4);
  for (std::uint64_t cycle = 0; cycle < 40; ++cycle) {
    const double values[2] = {static_cast<double>(cycle % 3), cycle < 20 ? 0.0 : -1.0};
    reducer.add(cycle, values);
  }
  return reducer;
}

TEST(GnuplotScript, CarriesItsDataInlineAndNamesNoFile) {
  const std::string script = gnuplotScript(sampleRun(), {"target_speed", "it's"});
  EXPECT_NE(script.find("noenhanced"), std::string::npos);
  EXPECT_NE(script.find("set ylabel 'target_speed'"), std::string::npos);
  EXPECT_NE(script.find("set ylabel 'it''s'"), std::string::npos);
  EXPECT_NE(script.find("with steps"), std::string::npos);
  // The search covers the whole script, including the series names, so the names chosen above must
  // not contain any of these either.
  for (const char* word : {"set output", "load", "system", "call", "`", "\"", "/"})
    EXPECT_EQ(script.find(word), std::string::npos) << word;
  // Columns of 8 cycles after the merges: 0..2 at each, the step of the second series at 20.
  EXPECT_NE(script.find("$series0 << EOD\n0 0\n0 2\n8 0\n8 2\n"), std::string::npos) << script;
  // Cycles 16 to 19 hold 0 and 20 to 23 hold -1, hence two points at 16. The point at 40 is the
  // closing one at the end cycle.
  EXPECT_NE(script.find("16 -1\n16 0\n24 -1\n32 -1\n40 -1\nEOD\n"), std::string::npos) << script;
}

TEST(RenderPlot, GivesAnSvgWithOnePanelPerSeries) {
  std::string svg;
  std::string error;
  if (!renderPlot(sampleRun(), {"target_speed", "In.mode"}, std::chrono::seconds(60), &svg,
                  &error)) {
    if (error.find("not installed") != std::string::npos) GTEST_SKIP() << error;
    FAIL() << error;
  }
  EXPECT_EQ(svg.find("<?xml"), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find("target_speed"), std::string::npos);
  EXPECT_NE(svg.find("In.mode"), std::string::npos);
}

// No cycle at all (a fault in the first), and one cycle of 64-bit values: a range gnuplot can draw.
TEST(RenderPlot, DrawsAnEmptyRunAndHugeConstants) {
  for (const bool oneCycle : {false, true}) {
    PlotReducer reducer(2, 500);
    const double values[2] = {-9223372036854775808.0, 1.8e19};
    if (oneCycle) reducer.add(0, values);
    std::string svg;
    std::string error;
    if (!renderPlot(reducer, {"s64", "u64"}, std::chrono::seconds(60), &svg, &error)) {
      if (error.find("not installed") != std::string::npos) GTEST_SKIP() << error;
      FAIL() << error;
    }
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Each panel keeps its name, however wide its tick labels.
    EXPECT_NE(svg.find(">s64<"), std::string::npos) << oneCycle;
    EXPECT_NE(svg.find(">u64<"), std::string::npos) << oneCycle;
  }
}

}  // namespace
}  // namespace vmmsim
