/*
 * Runs a program cycle by cycle in a simulated machine and reports what happened. Everything that
 * can be rejected up front is read and checked first: program, image, scenarios, initial values
 * and plot names. Each cycle then writes the inputs, runs the code, reads all variables back in
 * one piece, and feeds that one snapshot to the checks, the trace and the plot. A fault ends the
 * loop, but the trace is still closed, the plot drawn and the summary given for the cycles before
 * it. Variables are referred to by their index in one vector throughout, so its order must not
 * change after loading.
 */
#include "simulation.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "debug_info.h"
#include "elf_program.h"
#include "fault_report.h"
#include "file_identity.h"
#include "image_match.h"
#include "initial_values.h"
#include "machine.h"
#include "plot_gnuplot.h"
#include "plot_reducer.h"
#include "scenario_file.h"
#include "summary.h"
#include "trace_writer.h"
#include "variable_name.h"
#include "vmmsim/messages.h"
#include "whole_file.h"

namespace vmmsim {

namespace {

constexpr int kJsonSchemaVersion = 1;
constexpr std::size_t kPlotWidth = 1000;

// The messages as text lines, or gathered into one JSON document.
class Report {
 public:
  Report(host::Output& out, bool json) : out_(out), json_(json) {}

  void line(const std::string& text) {
    print(text);
    out_.print("\n");
  }
  // A text ends at a NUL byte that a file's text brought into it.
  void print(const std::string& text) { out_.print(std::string_view(text.c_str())); }
  // An error that ends vmmsim before or instead of the run.
  int fail(const std::string& text, int exitCode = 1) {
    // The document is completed and printed here, so the caller has to return at once; a second
    // finish() would print a second document.
    if (json_) {
      document_["error"] = text;
      finish();
    } else {
      line(text);
    }
    return exitCode;
  }
  bool json() const { return json_; }
  nlohmann::json& document() { return document_; }
  // Call it once, after the last key is set.
  void finish() {
    document_["schemaVersion"] = kJsonSchemaVersion;
    line(document_.dump(2));
  }

 private:
  host::Output& out_;
  bool json_;
  nlohmann::json document_ = nlohmann::json::object();
};

// Reads little-endian, from the highest byte down: the bytes 34 12 give 0x12, then 0x1234. The
// result is zero-extended; a signed variable's sign is left to the caller. The size must be at
// most 8, or the upper bytes are shifted out.
std::uint64_t loadValue(const unsigned char* bytes, unsigned size) {
  std::uint64_t value = 0;
  for (unsigned i = size; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// The reverse of loadValue. Bytes above the size are dropped, so a sign-extended -5 goes into a
// 4-byte variable as FB FF FF FF.
void storeValue(unsigned char* bytes, unsigned size, std::uint64_t value) {
  for (unsigned i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Sign-extends by moving the variable's top bit to bit 63 and shifting back arithmetically: for 2
// bytes the shift is 48, and 0xFFFF becomes -1. The size must be 1 to 8, as a shift by 64 is
// undefined. Integers beyond 2^53 may be rounded in a double, which is why checks and trace use
// the raw value instead.
double plotValue(const Variable& variable, std::uint64_t raw) {
  if (!variable.isSigned) return static_cast<double>(raw);
  const unsigned shift = 64 - 8 * variable.size;
  return static_cast<double>(static_cast<std::int64_t>(raw << shift) >> shift);
}

// The memory of the three structures as one range, read in one piece after each cycle.
struct StructureSpan {
  std::uint32_t begin = 0;
  // One past the last byte, so end - begin is the length.
  std::uint32_t end = 0;
};

// Takes the lowest start and the highest end, gaps included: 2 bytes at 0x100 and 8 bytes at 0x108
// give 0x100 to 0x110.
StructureSpan spanOf(const Variables& variables, bool inputsOnly) {
  StructureSpan span{UINT32_MAX, 0};
  for (const Variable& v : variables) {
    if (inputsOnly && v.direction != Direction::input) continue;
    span.begin = std::min(span.begin, v.address);
    span.end = std::max(span.end, v.address + v.size);
  }
  // Nothing matched, so begin still holds UINT32_MAX; setting it to 0 makes the length 0 rather
  // than a wrapped-around number.
  if (span.end == 0) span.begin = 0;
  return span;
}

// A progress line on a terminal for runs longer than about a second, cleared at the end.
class Progress {
 public:
  Progress(host::Output& out, std::uint64_t cycles)
      : out_(out),
        cycles_(cycles),
        enabled_(isatty(fileno(out.stream())) == 1),
        start_(std::chrono::steady_clock::now()),
        last_(start_) {}
  void update(std::uint64_t cycle) {
    // The clock is read only once in 16384 cycles, which keeps its cost out of the loop.
    if (!enabled_ || (cycle & 0x3FFF) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
      return;
    last_ = now;
    shown_ = true;
    out_.print(msg::progress(cycle, cycles_));
    out_.flush();
  }
  // Runs when the block around the cycle loop ends, also after a fault, so the line is gone before
  // the summary is printed.
  ~Progress() {
    if (shown_) out_.print("\r\033[K");
  }

 private:
  host::Output& out_;
  std::uint64_t cycles_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

// An output path that names one of the inputs.
std::string sameFileProblem(const Options& options) {
  const std::pair<const char*, const std::string*> outputs[] = {{"--trace", &options.trace},
                                                                {"--plot", &options.plot}};
  const std::string* inputs[] = {&options.program, &options.image, &options.eds, &options.stimulus,
                                 &options.expect};
  for (const auto& output : outputs) {
    // An empty path means the option was not given.
    if (output.second->empty() || *output.second == "-") continue;
    const host::WriteTarget target = host::writeTargetOf(*output.second);
    for (const std::string* input : inputs) {
      if (input->empty()) continue;
      if (host::isSameFile(target.identity, host::fileIdentityOf(*input)))
        return msg::sameFile(output.first, *output.second, *input);
    }
  }
  // The outputs are also compared with each other, since the plot would otherwise be written over
  // the trace.
  if (!options.trace.empty() && options.trace != "-" && !options.plot.empty() &&
      host::isSameTarget(host::writeTargetOf(options.trace), host::writeTargetOf(options.plot)))
    return msg::sameFile("--plot", options.plot, options.trace);
  return std::string();
}

}  // namespace

int runSimulation(const Options& options, host::Output& standardOutput,
                  host::Output& standardError) {
  // With the trace on standard output, messages move to standard error so that they don't mix with
  // the rows.
  host::Output& messages = options.trace == "-" ? standardError : standardOutput;
  Report report(messages, options.json);
  // Has to come before any output is opened, because opening a file for writing with "wb" empties
  // it.
  const std::string problem = sameFileProblem(options);
  if (!problem.empty()) {
    standardOutput.print(msg::usageError(problem));
    return 2;
  }

  ElfProgram program;
  std::string error;
  if (!readElfProgram(options.program, &program, &error))
    return report.fail(msg::fileError(options.program, error));
  std::unique_ptr<DebugInfo> debugInfo;
  if (!DebugInfo::open(program, options.program, &debugInfo, &error)) return report.fail(error);
  Variables variables;
  if (!debugInfo->readVariables(program, &variables, &error))
    return report.fail(msg::fileError(options.program, error));
  std::vector<unsigned char> image;
  host::WholeFileError readError = host::WholeFileError::readFailed;
  if (!host::readWholeFile(options.image, msg::kMaxImageSize, &image, &readError))
    return report.fail(
        msg::fileError(options.image, msg::wholeFileError(readError, msg::kImageTooLarge)));
  // Takes the variables by pointer and may change them, so it has to run before the scenarios and
  // address ranges are built from them.
  if (!matchImage(image, program, options.program, &variables, &error))
    return report.fail(msg::fileError(options.image, error));

  // Without its option a scenario stays empty, and the loops over its rows then do nothing.
  Scenario stimulus;
  Scenario expectations;
  if (!options.stimulus.empty() &&
      !readScenarioFile(options.stimulus, options.stimulus, ScenarioKind::stimulus, variables,
                        &stimulus, &error))
    return report.fail(error);
  if (!options.expect.empty() &&
      !readScenarioFile(options.expect, options.expect, ScenarioKind::expectations, variables,
                        &expectations, &error))
    return report.fail(error);
  std::uint64_t cycles = 1;
  if (options.cycles) {
    cycles = *options.cycles;
  } else {
    std::uint64_t last = 0;
    bool named = false;
    for (const Scenario* s : {&stimulus, &expectations}) {
      if (s->rows.empty()) continue;
      last = std::max(last, s->lastCycle());
      named = true;
    }
    // Cycles count from 0, so a last row at cycle 12 needs 13 of them.
    if (named) cycles = last + 1;
  }
  for (const ScenarioRow& row : expectations.rows) {
    // Matters when options.cycles sets the length: with 10, a row at cycle 9 is accepted and one
    // at 10 is refused, since its checks would never run. A stimulus row past the end is simply
    // not applied.
    if (row.cycle < cycles) continue;
    return report.fail(msg::expectationBeyondRun(options.expect, row.line, row.cycle, cycles));
  }

  // Inputs and in-/outputs start from 0, or from the description's DefaultValues; outputs from
  // the image's bytes, already in place.
  std::vector<std::uint64_t> initial(variables.size(), 0);
  nlohmann::json warnings = nlohmann::json::array();
  if (!options.eds.empty()) {
    InitialValues values;
    if (!readInitialValues(options.eds, options.eds, options.nodeId, variables, &values, &error))
      return report.fail(error);
    for (const std::string& warning : values.warnings) {
      if (report.json()) {
        warnings.push_back(warning);
      } else {
        report.line(warning);
      }
    }
    // Needs one entry per variable in the same order, as it is indexed like variables below.
    initial = std::move(values.values);
  }

  // Indices of the plotted variables in the order asked for; a name given twice is plotted twice.
  std::vector<std::size_t> plotted;
  if (!options.plot.empty()) {
    if (options.plotVariables.empty()) {
      for (std::size_t i = 0; i < variables.size(); ++i) plotted.push_back(i);
    }
    for (const std::string& name : options.plotVariables) {
      const NameLookup lookup = findVariable(variables, name);
      if (lookup.outcome != NameLookup::Outcome::found) {
        standardOutput.print(msg::usageError(msg::unknownPlotVariable(name, lookup.candidates)));
        return 2;
      }
      plotted.push_back(lookup.variable);
    }
  }

  std::unique_ptr<Machine> machine;
  if (!Machine::create(program, options.stack, options.budget, &machine, &error))
    return report.fail(msg::fileError(options.program, error));

  const StructureSpan inputs = spanOf(variables, true);
  const StructureSpan all = spanOf(variables, false);
  // Holds the current value of each input for the whole run. Bytes between inputs stay 0 and are
  // written along with them, so the range must contain nothing but inputs and padding.
  std::vector<unsigned char> inputBytes(inputs.end - inputs.begin, 0);
  std::vector<unsigned char> state(all.end - all.begin, 0);
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Variable& v = variables[i];
    // Writing here would replace the bytes that the image gives the outputs.
    if (v.direction == Direction::output) continue;
    unsigned char bytes[8];
    storeValue(bytes, v.size, initial[i]);
    machine->write(v.address, bytes, v.size);
    // The copy needs the initial value too, or the block write of the first cycle would put 0 over
    // it.
    if (v.direction == Direction::input)
      storeValue(&inputBytes[v.address - inputs.begin], v.size, initial[i]);
  }

  TraceWriter trace;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < variables.size(); ++i) names.push_back(columnName(variables, i));
  // Opened only now, so that a bad input or a failed machine setup returns before an existing
  // trace file is touched.
  if (!options.trace.empty()) {
    if (!trace.open(options.trace, standardOutput))
      return report.fail(msg::fileError(options.trace, msg::kCannotCreate));
    trace.header(names);
  }
  std::unique_ptr<PlotReducer> plot;
  std::vector<double> plotValues(plotted.size());
  if (!options.plot.empty()) plot = std::make_unique<PlotReducer>(plotted.size(), kPlotWidth);

  Summary summary;
  summary.stackSize = options.stack;
  // Left unset without an expectations file, so that "no checks" differs from "0 held"; the
  // increment in the loop relies on it being set.
  if (!options.expect.empty()) summary.checksHeld = 0;
  nlohmann::json mismatches = nlohmann::json::array();
  // Stays null unless a fault occurs, and is written to the document that way.
  nlohmann::json faultJson;
  bool faulted = false;
  // Rows are in rising cycle order, so both positions only move forward and no row is searched for
  // twice.
  std::size_t nextStimulus = 0;
  std::size_t nextExpectation = 0;
  {
    Progress progress(standardError, cycles);
    for (std::uint64_t cycle = 0; cycle < cycles; ++cycle) {
      progress.update(cycle);
      std::vector<const ScenarioCell*> inOutWrites;
      while (nextStimulus < stimulus.rows.size() && stimulus.rows[nextStimulus].cycle == cycle) {
        const ScenarioRow& row = stimulus.rows[nextStimulus++];
        for (std::uint32_t c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
          const ScenarioCell& cell = stimulus.cells[c];
          const Variable& v = variables[cell.variable];
          if (v.direction == Direction::input) {
            // Only the copy changes here. An input therefore keeps its value until a later row
            // sets it: a 7 from cycle 0 is still written at cycle 9.
            storeValue(&inputBytes[v.address - inputs.begin], v.size, cell.low);
          } else {
            inOutWrites.push_back(&cell);
          }
        }
      }
      // Done every cycle, not just after a change, so an input that the program overwrote is
      // restored before the next run.
      if (!inputBytes.empty()) machine->write(inputs.begin, inputBytes.data(), inputBytes.size());
      // In-/outputs are written only in a cycle whose row names them; otherwise they keep what the
      // program left there. Coming after the block write, these values are the last to reach
      // memory before the run.
      for (const ScenarioCell* cell : inOutWrites) {
        const Variable& v = variables[cell->variable];
        unsigned char bytes[8];
        storeValue(bytes, v.size, cell->low);
        machine->write(v.address, bytes, v.size);
      }

      const CycleOutcome outcome = machine->runCycle();
      if (!outcome.returned) {
        const FaultReport fault =
            reportFault(outcome.fault, cycle, program, *debugInfo, options.program);
        faulted = true;
        if (report.json()) {
          faultJson = {{"cycle", cycle},
                       {"kind", faultKindName(outcome.fault.kind)},
                       {"message", fault.message},
                       {"address", outcome.fault.pc},
                       {"function", fault.function}};
          if (fault.line) {
            faultJson["file"] = fault.line->file;
            faultJson["line"] = fault.line->line;
          }
          if (!fault.caller.empty()) faultJson["caller"] = fault.caller;
        } else {
          report.line(fault.message);
        }
        // Leaves before the statistics, checks, trace and plot, so the faulted cycle adds nothing
        // to them, and later expectations count neither as held nor as failed.
        break;
      }
      summary.instructions.add(cycle, outcome.instructions);
      // Must follow the run and precede the uses below, which all index this buffer by address
      // minus all.begin.
      if (!state.empty()) machine->read(all.begin, state.data(), state.size());

      while (nextExpectation < expectations.rows.size() &&
             expectations.rows[nextExpectation].cycle == cycle) {
        const ScenarioRow& row = expectations.rows[nextExpectation++];
        for (std::uint32_t c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
          const ScenarioCell& cell = expectations.cells[c];
          const Variable& v = variables[cell.variable];
          const std::uint64_t raw = loadValue(&state[v.address - all.begin], v.size);
          if (expectationHolds(v, cell, raw)) {
            ++*summary.checksHeld;
            continue;
          }
          ++summary.checksFailed;
          const std::string name = columnName(variables, cell.variable);
          const std::string value = decimalValue(v, raw);
          const std::string expected = expectations.cellText(cell);
          const std::string text =
              msg::mismatch(options.expect, cell.line, cell.column, cycle, name, value, expected);
          if (report.json()) {
            mismatches.push_back({{"file", options.expect},
                                  {"line", cell.line},
                                  {"column", cell.column},
                                  {"cycle", cycle},
                                  {"variable", name},
                                  {"value", value},
                                  {"expected", expected},
                                  {"message", text}});
          } else {
            report.line(text);
          }
        }
      }
      // Cycle 0 always gets a row; with every at 5 the rows are 0, 5, 10 and so on. The value must
      // not be 0. Checks and plot still see each cycle.
      if (!options.trace.empty() && cycle % options.every == 0) {
        trace.beginRow(cycle);
        for (const Variable& v : variables)
          trace.value(decimalValue(v, loadValue(&state[v.address - all.begin], v.size)));
        trace.endRow();
      }
      if (plot) {
        for (std::size_t i = 0; i < plotted.size(); ++i) {
          const Variable& v = variables[plotted[i]];
          plotValues[i] = plotValue(v, loadValue(&state[v.address - all.begin], v.size));
        }
        plot->add(cycle, plotValues.data());
      }
    }
  }
  bool failed = faulted || summary.checksFailed > 0;
  // Also called when no trace was opened, and has to return true then, or every such run would end
  // with exit code 1. A failure does not stop the plot or the summary.
  if (!trace.close()) {
    report.line(msg::fileError(options.trace, msg::kCannotWrite));
    failed = true;
  }
  summary.stackUse = machine->stackUse();

  std::string plotProblem;
  // Drawn after a fault as well, from the cycles that completed.
  if (plot) {
    std::string svg;
    if (!renderPlot(
            *plot,
            [&] {
              std::vector<std::string> plotNames;
              for (std::size_t i : plotted) plotNames.push_back(names[i]);
              return plotNames;
            }(),
            &svg, &plotProblem)) {
      plotProblem = msg::fileError(options.plot, plotProblem);
    } else {
      // Reached only once the drawing has succeeded, so a failed one leaves an existing plot file
      // as it was.
      std::FILE* file = std::fopen(options.plot.c_str(), "wb");
      bool ok = file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
      // fclose stands first so that the file is closed even after a short write. Its result counts
      // because buffered bytes may reach the disk only here.
      if (file != nullptr) ok = std::fclose(file) == 0 && ok;
      if (!ok) plotProblem = msg::fileError(options.plot, msg::kCannotWrite);
    }
    if (!plotProblem.empty()) failed = true;
  }

  if (report.json()) {
    nlohmann::json& document = report.document();
    const InstructionStatistics& s = summary.instructions;
    document["program"] = options.program;
    document["image"] = options.image;
    document["cycles"] = s.cycles();
    // Null when the very first cycle faulted, as there is no minimum or mean to give.
    document["instructionsPerCycle"] = s.cycles() == 0
                                           ? nlohmann::json()
                                           : nlohmann::json{{"min", s.minimum()},
                                                            {"mean", s.mean()},
                                                            {"max", s.maximum()},
                                                            {"maxCycle", s.maximumCycle()}};
    document["stack"] = {{"used", summary.stackUse}, {"size", summary.stackSize}};
    document["checks"] = summary.checksHeld ? nlohmann::json{{"held", *summary.checksHeld},
                                                             {"failed", summary.checksFailed}}
                                            : nlohmann::json();
    document["mismatches"] = mismatches;
    document["warnings"] = warnings;
    document["fault"] = faultJson;
    // The key appears whenever a plot was asked for, and is null if it could not be written.
    if (!options.plot.empty())
      document["plot"] = plotProblem.empty() ? nlohmann::json(options.plot) : nlohmann::json();
    if (!plotProblem.empty()) document["error"] = plotProblem;
    report.finish();
  } else {
    if (!plotProblem.empty()) report.line(plotProblem);
    std::string text = summaryText(summary);
    if (!options.plot.empty() && plotProblem.empty()) text += "plot: " + options.plot + "\n";
    report.print(text);
  }
  // A fault, a failed check, or a trace or plot that could not be written gives 1; usage errors
  // returned 2 earlier.
  return failed ? 1 : 0;
}

}  // namespace vmmsim
