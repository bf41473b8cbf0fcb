#include "plot_gnuplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "subprocess.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// A name as a gnuplot string in single quotes, where only a quote itself needs doubling.
std::string gnuplotString(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') quoted += '\'';
    // A line break would end the gnuplot command in the middle of the string, so it is dropped.
    if (c == '\n' || c == '\r') continue;
    quoted += c;
  }
  return quoted + "'";
}

std::string number(double value) {
  char text[32];
  // 17 significant digits give back the same double when read, and the longest such text, with
  // sign, point and exponent, fits in 32 bytes.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A step of 1, 2 or 5 times a power of ten, at least `approximate` and at least 1.
double tickStep(double approximate) {
  double step = 1;
  for (;;) {
    // The candidates rise as 1, 2, 5, 10, 20, 50 and so on, and the first that is large enough
    // wins: 4 gives 5, 130 gives 200, 0.5 gives 1.
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (step * factor >= approximate) return step * factor;
    }
    step *= 10;
  }
}

// The first line of what gnuplot said, without gnuplot's own blank lines and pointer lines.
std::string firstLine(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    // A line of only spaces and carets, which points at a column of the line above it, has no
    // first character here and is passed over.
    const std::size_t first = line.find_first_not_of(" ^");
    if (first != std::string::npos) return line.substr(first);
    start = end + 1;
  }
  return "";
}

}  // namespace

std::string gnuplotScript(const PlotReducer& reducer, const std::vector<std::string>& names) {
  const std::size_t panels = std::max<std::size_t>(reducer.seriesCount(), 1);
  const std::uint64_t end = std::max<std::uint64_t>(reducer.endCycle(), 1);
  // Fixed pixels per panel and between panels, whatever their number.
  const double height = 70.0 + 170.0 * static_cast<double>(panels);
  std::string script;
  script += "set terminal svg size 1000," + std::to_string(static_cast<int>(height)) +
            " noenhanced font 'sans,11' background '#ffffff'\n";
  script += "set encoding utf8\n";
  // The data first, inline, one block per series: at each column its minimum and its maximum,
  // so that a step line through them spans what the column's cycles held.
  std::vector<double> lows(reducer.seriesCount(), 0);
  std::vector<double> highs(reducer.seriesCount(), 0);
  for (std::size_t s = 0; s < reducer.seriesCount(); ++s) {
    script += "$series" + std::to_string(s) + " << EOD\n";
    double last = 0;
    bool any = false;
    for (std::size_t column = 0; column < reducer.columnCount(); ++column) {
      if (!reducer.hasValues(column)) continue;
      const std::string x = std::to_string(column * reducer.cyclesPerColumn());
      const double low = reducer.minimum(column, s);
      const double high = reducer.maximum(column, s);
      script += x + " " + number(low) + "\n";
      if (high != low) script += x + " " + number(high) + "\n";
      lows[s] = any ? std::min(lows[s], low) : low;
      highs[s] = any ? std::max(highs[s], high) : high;
      last = high;
      any = true;
    }
    if (any) script += std::to_string(end) + " " + number(last) + "\n";
    script += "EOD\n";
  }
  // The left margin holds the widest tick labels (a 64-bit value near its end) and the name.
  script += "set multiplot layout " + std::to_string(panels) + ",1 margins 0.13,0.97," +
            number(50 / height) + "," + number(1 - 20 / height) + " spacing 0," +
            number(40 / height) + "\n";
  script += "unset key\nset grid xtics ytics\nset ytics nomirror\n";
  script += "set xrange [0:" + std::to_string(end) + "]\n";
  script += "set xtics " + number(tickStep(static_cast<double>(end) / 10)) + "\n";
  script += "set format x '%.0f'\n";
  for (std::size_t s = 0; s < reducer.seriesCount(); ++s) {
    // The values are integers: ticks at whole steps, and a constant gets a range around it.
    double low = lows[s];
    double high = highs[s];
    // A range that a double can tell apart from its ends, for 64-bit values too.
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    const double pad = std::max({(high - low) * 0.08, 1.0, magnitude * 1e-6});
    low -= pad;
    high += pad;
    script += "set yrange [" + number(low) + ":" + number(high) + "]\n";
    script += "set ytics " + number(tickStep((high - low) / 4)) + "\n";
    if (s + 1 == reducer.seriesCount()) script += "set xlabel 'cycle'\n";
    script += "set ylabel " + gnuplotString(names[s]) + "\n";
    script +=
        "plot $series" + std::to_string(s) + " using 1:2 with steps lw 1.2 lc rgb '#1f5fa8'\n";
  }
  script += "unset multiplot\n";
  return script;
}

bool renderPlot(const PlotReducer& reducer, const std::vector<std::string>& names,
                std::chrono::seconds timeLimit, std::string* svg, std::string* error) {
  std::string script;
  try {
    script = gnuplotScript(reducer, names);
  } catch (const std::bad_alloc&) {
    *error = msg::gnuplotFailed(msg::kOutOfMemory);
    return false;
  }
  host::ProgramOutput output;
  host::SubprocessError failure;
  // -d: no initialisation file of the user's, which could send the output elsewhere.
  if (!host::runProgram("gnuplot", {"-d"}, script, timeLimit, &output, &failure)) {
    switch (failure.failure) {
      case host::SubprocessFailure::notFound:
        *error = msg::kGnuplotNotInstalled;
        break;
      case host::SubprocessFailure::startFailed:
        *error = msg::gnuplotCannotStart(std::strerror(failure.number));
        break;
      case host::SubprocessFailure::exchangeFailed:
        *error = msg::gnuplotFailed(std::strerror(failure.number));
        break;
      case host::SubprocessFailure::outOfMemory:
        *error = msg::gnuplotFailed(msg::kOutOfMemory);
        break;
      case host::SubprocessFailure::timedOut:
        *error = msg::gnuplotTimedOut(static_cast<std::uint64_t>(timeLimit.count()));
        break;
    }
    return false;
  }
  if (output.exitCode != 0 || output.standardOutput.empty()) {
    *error = msg::gnuplotFailed(firstLine(output.standardError));
    return false;
  }
  *svg = std::move(output.standardOutput);
  return true;
}

}  // namespace vmmsim
