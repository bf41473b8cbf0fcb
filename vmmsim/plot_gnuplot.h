#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "plot_reducer.h"

namespace vmmsim {

// The gnuplot script that draws the reduced run as SVG on standard output: one panel per series
// with its name and value axis, step lines. The data travel inline in the script, so it names no
// file; names are quoted so that gnuplot takes them as they are ("noenhanced").
std::string gnuplotScript(const PlotReducer& reducer, const std::vector<std::string>& names);

// Runs gnuplot, found on PATH, on the script and returns its SVG. Fails with a message when
// gnuplot is not installed (naming the package to install), cannot be started or does not end
// well.
bool renderPlot(const PlotReducer& reducer, const std::vector<std::string>& names,
                std::chrono::seconds timeLimit, std::string* svg, std::string* error);

}  // namespace vmmsim
