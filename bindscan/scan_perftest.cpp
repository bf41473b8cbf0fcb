// Throughput of the scan, in bytes of source per second, on ordinary code, on valid statements and
// on candidate lines that used to exhaust the regular expression engine. Not a test: run it by
// hand (see bench/README.md).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

#include "direction_accumulator.h"
#include "scan.h"

namespace {

// Reads a string in place, so that an iteration does not pay for copying a large source.
class StringSource : public std::streambuf {
 public:
  explicit StringSource(std::string& text) {
    setg(text.data(), text.data(), text.data() + text.size());
  }
};

// Lines repeated up to about the given size; each line ends with a newline.
std::string repeatLines(const std::string& lines, std::size_t size) {
  std::string text;
  while (text.size() < size) text += lines;
  return text;
}

// Text of the given length built from the pieces the statement pattern hinges on: white space of
// every kind, "map", "0x", colons, digits, and near misses of "as" that make the search for the
// second keyword walk all of it.
std::string hardText(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "a aS\t0x60:1 AS\v: map  0x \f12 asa\r:0x xas ";
  text.resize(length);
  return text;
}

void scanSource(benchmark::State& state, std::string source) {
  std::ofstream buildCopy("/dev/null");
  for (auto _ : state) {
    StringSource buffer(source);
    std::istream in(&buffer);
    bindscan::Accumulators accumulators;
    bindscan::SourceScan scan(in, accumulators);
    bindscan::LineFaults faults;
    while (scan.next(&faults) == statement::LineRead::line) {
      benchmark::DoNotOptimize(faults.statementFaults.size());
      scan.copyLine(buildCopy);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(source.size()));
}

constexpr std::size_t kMiB = 1u << 20;

void ordinaryCode(benchmark::State& state) {
  scanSource(state, repeatLines("#include \"mapping.h\"\n"
                                "\n"
                                "// Ramps the speed towards the target, one step per cycle.\n"
                                "static int ramp(int speed, int target, int step) {\n"
                                "    if (speed < target) return speed + step;   \n"
                                "\treturn speed > target ? speed - step : speed;\n"
                                "}\n"
                                "int main() { for (int i = 0; i < 16; ++i) tick(i); }\n",
                                16 * kMiB));
}

// 16 statements of each direction, the most a clean run can have.
void validStatements(benchmark::State& state) {
  std::string source;
  for (const char* direction : {"input", "output", "inout"}) {
    for (int n = 0; n < 16; ++n) {
      source += "map U16 " + std::string(direction) + std::to_string(n) + " as " + direction +
                " 0x" + std::to_string(6000 + n) + ":" + std::to_string(n) + "\n";
    }
  }
  scanSource(state, source);
}

// White space of every kind, the given number of bytes.
std::string gapOf(std::size_t width) {
  std::string gap;
  while (gap.size() < width) gap += " \t \v  \f \r";
  gap.resize(width);
  return gap;
}

// The statement with four gaps, each a quarter of the given length: the engine's backtracking
// tries every split of every gap. The direction text keeps the tail of its gap, so the statement
// reaches no accumulator and memory stays bounded by the line.
std::string wideStatement(std::size_t length) {
  const std::string gap = gapOf((length - 30) / 4);
  return "map U16" + gap + "speed" + gap + "as" + gap + "input" + gap + "0x6040:00";
}

void passingLines(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  scanSource(state, repeatLines(wideStatement(length) + "\n", 16 * kMiB));
}

// Lines with the statement's shape but without a usable "as": rejected only after the search for
// it has walked the whole line.
void failingLines(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  scanSource(state,
             repeatLines("map U16 speed " + hardText(length - 24) + " 0x6040:00\n", 16 * kMiB));
}

// A generated data table that begins with "map": rejected at its end.
void dataTable(benchmark::State& state) {
  std::string line = "mapTable = {";
  while (line.size() < 16 * kMiB) line += " 0x10, 0x20, as, 0x6040:00,";
  scanSource(state, line + " };\n");
}

// The statement with four gaps of 64 blanks (284 characters).
void wideGaps(benchmark::State& state) {
  const std::string gap(64, ' ');
  scanSource(state, repeatLines("map U16" + gap + "speed" + gap + "as" + gap + "input" + gap +
                                    "0x6040:00\n",
                                kMiB));
}

}  // namespace

BENCHMARK(ordinaryCode)->Unit(benchmark::kMillisecond);
BENCHMARK(validStatements)->Unit(benchmark::kMicrosecond);
BENCHMARK(passingLines)->Arg(1 << 10)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(failingLines)->Arg(1 << 10)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(dataTable)->Unit(benchmark::kMillisecond);
BENCHMARK(wideGaps)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
