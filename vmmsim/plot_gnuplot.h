#pragma once

#include <string>
#include <vector>

#include "plot_reducer.h"

namespace vmmsim {

// The gnuplot script that draws the reduced run as SVG on standard output: one panel per series
// with its name and value axis, step lines. The data travel inline in the script, so it names no
// file; names are quoted so that gnuplot takes them as they are ("noenhanced").
std::string gnuplotScript(const PlotReducer& reducer, const std::vector<std::string>& names);

// Runs gnuplot on the script and returns its SVG. Fails with a message when gnuplot is not
// installed (naming the package to install) or does not end well.
bool renderPlot(const PlotReducer& reducer, const std::vector<std::string>& names, std::string* svg,
                std::string* error);

// Writes the SVG to the file, created or emptied; false when it cannot be created or written.
bool writePlotFile(const std::string& path, const std::string& svg);

}  // namespace vmmsim
