#include "simulation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "coverage_run.h"
#include "cycle_loop.h"
#include "expectation_check.h"
#include "fault_report.h"
#include "file_identity.h"
#include "file_name.h"
#include "gdb_server.h"
#include "host_twin.h"
#include "initial_values.h"
#include "out_of_memory.h"
#include "plant_run.h"
#include "plot_file.h"
#include "plot_gnuplot.h"
#include "plot_recorder.h"
#include "program_load.h"
#include "progress_line.h"
#include "run_report.h"
#include "scenario_file.h"
#include "static_variables.h"
#include "stimulus_feed.h"
#include "text/escape.h"
#include "trace_writer.h"
#include "variable_name.h"
#include "vmmsim/messages.h"
#include "watch_name.h"

namespace vmmsim {

namespace {

constexpr std::size_t kPlotWidth = 1000;

// An output path that names one of the inputs.
std::string sameFileProblem(const Options& options) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--trace", &options.trace}, {"--plot", &options.plot}, {"--coverage", &options.coverage}};
  const std::string* inputs[] = {&options.program, &options.image, &options.eds, &options.stimulus,
                                 &options.expect};
  for (const auto& output : outputs) {
    if (output.second->empty() || *output.second == "-") continue;
    const host::WriteTarget target = host::writeTargetOf(*output.second);
    for (const std::string* input : inputs) {
      if (input->empty()) continue;
      if (host::isSameFile(target.identity, host::fileIdentityOf(*input)))
        return msg::sameFile(output.first, *output.second, *input);
    }
  }
  if (!options.trace.empty() && options.trace != "-" && !options.plot.empty() &&
      host::isSameTarget(host::writeTargetOf(options.trace), host::writeTargetOf(options.plot)))
    return msg::plotIsTrace(options.plot, options.trace);
  return std::string();
}

// The cycles to run: as given, or one past the last cycle the files name, or 1. The files'
// rows are within the longest run (checkScenarioFile found any past it).
std::uint64_t cyclesToRun(const Options& options, const ScenarioCheck& stimulus,
                          const ScenarioCheck& expectations) {
  if (options.cycles) return *options.cycles;
  std::optional<std::uint64_t> last;
  for (const ScenarioCheck* check : {&stimulus, &expectations}) {
    if (check->lastCycle) last = std::max(last.value_or(0), *check->lastCycle);
  }
  return last ? *last + 1 : 1;
}

// The variables an option names; the first `traced` when it names none and `allByDefault`, and
// then the unit's outputs. A unit's output, "plant.NAME", is numbered from variables.size() on in
// the order of `plantNames`. False with a usage error.
bool namedVariables(const char* option, const std::vector<std::string>& names,
                    const Variables& variables, std::size_t traced, bool allByDefault,
                    const std::vector<std::string>& plantNames, std::vector<std::size_t>* found,
                    std::string* error) {
  if (names.empty() && allByDefault) {
    for (std::size_t i = 0; i < traced; ++i) found->push_back(i);
    for (std::size_t i = 0; i < plantNames.size(); ++i) found->push_back(variables.size() + i);
  }
  for (const std::string& name : names) {
    const NameLookup lookup = findVariable(variables, name);
    if (lookup.outcome == NameLookup::Outcome::found) {
      found->push_back(lookup.variable);
      continue;
    }
    const auto plant = std::find(plantNames.begin(), plantNames.end(), name);
    if (plant != plantNames.end()) {
      found->push_back(variables.size() + static_cast<std::size_t>(plant - plantNames.begin()));
      continue;
    }
    *error = msg::usageError(msg::unknownVariable(option, name, lookup.candidates));
    return false;
  }
  return true;
}

// Why the plot's file cannot be created, found before the run so that the run is not lost for
// it; empty when nothing stands in the way that can be seen without creating it.
std::string plotFileProblem(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = host::filesystemPath(name);
  if (std::filesystem::is_directory(path, error)) return msg::kIsDirectory;
  const std::filesystem::path directory = path.parent_path();
  if (!directory.empty() && !std::filesystem::is_directory(directory, error))
    return msg::kNoDirectory;
  return std::string();
}

// The program's static variables, read when a name first needs them, and the watched ones found
// among them appended to the run's variables; for --watch and the scenario files' columns.
class WatchedVariables : public ColumnResolver {
 public:
  WatchedVariables(const ElfProgram& program, const std::string& programName, Variables& variables)
      : program_(program), programName_(programName), variables_(variables) {}

  // Appends the variables the name gives (each element of a whole array); one already there is
  // not added again. False with the error sentence.
  bool watch(const std::string& name, bool wholeArray, std::size_t* first, WatchError* error) {
    if (!read_) {
      read_ = true;
      if (!readStaticVariables(program_, &statics_, &readError_))
        readError_ = msg::fileError(programName_, readError_);
    }
    if (!readError_.empty()) {
      error->text = readError_;
      return false;
    }
    Variables found;
    const MemoryBounds bounds{program_.memoryEnd, program_.readOnlyEnd};
    if (!watchVariables(statics_, name, bounds, wholeArray, &found, error)) return false;
    *first = variables_.size();
    for (std::size_t i = 0; i < found.size(); ++i) {
      const NameLookup lookup = findVariable(variables_, found[i].name);
      if (lookup.outcome == NameLookup::Outcome::found &&
          variables_[lookup.variable].direction == Direction::watched) {
        if (i == 0) *first = lookup.variable;
        continue;
      }
      variables_.push_back(std::move(found[i]));
    }
    return true;
  }

  bool resolve(const std::string& name, std::size_t* variable, std::string* error) override {
    WatchError problem;
    if (watch(name, false, variable, &problem)) return true;
    *error = problem.unknown ? std::string() : problem.text;
    return false;
  }

 private:
  const ElfProgram& program_;
  const std::string& programName_;
  Variables& variables_;
  bool read_ = false;
  StaticVariables statics_;
  std::string readError_;
};

// The host build of --host-twin, started, and the lines of --map-source read. False with the
// error line.
bool startHostTwin(const Options& options, const Variables& variables, std::size_t mapped,
                   const std::vector<std::uint64_t>& initial, std::optional<HostTwin>* twin,
                   std::string* error) {
  MapStatementLines lines;
  if (!options.mapSource.empty()) {
    std::ifstream source(host::filesystemPath(options.mapSource), std::ios::binary);
    if (!source || !readMapStatementLines(source, &lines)) {
      *error = msg::fileError(options.mapSource, msg::kCannotRead);
      return false;
    }
  }
  twin->emplace(variables, mapped, options.hostTwin, options.program, options.mapSource,
                std::move(lines));
  return (*twin)->start(initial, error);
}

// Ends a run at the first cycle that a mismatch was found in.
class FirstMismatch : public CycleObserver {
 public:
  void found(const Mismatch& m) {
    if (!cycle_) cycle_ = m.cycle;
  }
  LoopAction afterCycle(const CycleSnapshot&) override {
    return cycle_ ? LoopAction::stop : LoopAction::proceed;
  }
  std::optional<std::uint64_t> cycle() const { return cycle_; }

 private:
  std::optional<std::uint64_t> cycle_;
};

// The first cycle whose expectations fail, from a run of its own with the stimulus and the
// expectations only (the run is deterministic, so the real run fails there too); none when every
// check holds or a fault comes first. False with the error.
bool firstMismatchCycle(const Options& options, const LoadedProgram& program,
                        const Variables& variables, const std::vector<std::uint64_t>& initial,
                        std::uint64_t cycles, ColumnResolver* resolver,
                        std::optional<std::uint64_t>* cycle, std::string* error) {
  std::unique_ptr<CycleLoop> loop;
  if (!CycleLoop::create(program.elf, options.program, variables, options.stack, options.budget,
                         &loop, error) ||
      !loop->start(initial, error))
    return false;
  ScenarioReader stimulusReader(options.stimulus, ScenarioKind::stimulus, variables, resolver);
  StimulusFeed stimulus(stimulusReader);
  if (!options.stimulus.empty()) {
    if (!stimulusReader.open(options.stimulus, error) || !stimulus.start(error)) return false;
    loop->observe(&stimulus);
  }
  ScenarioReader expectationsReader(options.expect, ScenarioKind::expectations, variables,
                                    resolver);
  FirstMismatch first;
  ExpectationCheck expectations(expectationsReader,
                                [&first](const Mismatch& m) { first.found(m); });
  if (!expectationsReader.open(options.expect, error) || !expectations.start(error)) return false;
  loop->observe(&expectations);
  loop->observe(&first);
  RunEnd end;
  if (!loop->run(cycles, &end, error)) return false;
  *cycle = first.cycle();
  return true;
}

// The listing of --list-variables in place of a run.
int listVariables(const Options& options, RunReport& report) {
  ElfProgram program;
  std::string error;
  if (!readElfProgram(options.program, &program, &error))
    return report.fail(msg::fileError(options.program, error));
  std::unique_ptr<DebugInfo> debugInfo;
  if (!DebugInfo::open(program, options.program, &debugInfo, &error)) return report.fail(error);
  StaticVariables statics;
  if (!readStaticVariables(program, &statics, &error))
    return report.fail(msg::fileError(options.program, error));
  report.variables(watchableVariables(statics));
  return 0;
}

// A run once the command line holds: load, read, loop, report.
int simulate(const Options& options, host::Output& standardOutput, host::Output& standardError,
             RunReport& report) {
  LoadedProgram program;
  std::string error;
  if (!loadProgram(options.program, options.image, &program, &error)) return report.fail(error);
  // The mapped variables, then those of --watch, which the trace and the plot show too, then
  // those that only the scenario files name.
  Variables variables = program.variables;
  WatchedVariables watched(program.elf, options.program, variables);
  for (const std::string& name : options.watch) {
    std::size_t first = 0;
    WatchError watchError;
    if (findVariable(variables, name).outcome == NameLookup::Outcome::found) continue;
    if (!watched.watch(name, true, &first, &watchError)) {
      standardOutput.print(msg::usageError(msg::watchOption(watchError.text)));
      return 2;
    }
  }
  const std::size_t traced = variables.size();

  // Every fault of the scenario files is found before the first cycle; the run then reads them
  // again, row by row, as it comes to each.
  // Without --cycles the files set the count, bounded as --cycles is.
  const std::uint64_t runEnd = options.cycles.value_or(kMaxCycles);
  ScenarioCheck stimulusCheck;
  ScenarioCheck expectationsCheck;
  if (!options.stimulus.empty() &&
      !checkScenarioFile(options.stimulus, options.stimulus, ScenarioKind::stimulus, variables,
                         runEnd, &stimulusCheck, &error, &watched))
    return report.fail(error);
  if (!options.expect.empty() &&
      !checkScenarioFile(options.expect, options.expect, ScenarioKind::expectations, variables,
                         runEnd, &expectationsCheck, &error, &watched))
    return report.fail(error);
  if (!options.cycles) {
    for (const auto& [file, check] : {std::pair{&options.stimulus, &stimulusCheck},
                                      std::pair{&options.expect, &expectationsCheck}}) {
      if (check->firstPast)
        return report.fail(
            msg::pastLongestRun(*file, check->firstPast->line, check->firstPast->cycle, runEnd));
    }
  }
  PlantRun plantRun;
  if (!options.plant.empty() &&
      !openPlant(options, variables, &watched, standardError, &plantRun, &error))
    return report.fail(error);
  const std::uint64_t cycles = cyclesToRun(options, stimulusCheck, expectationsCheck);
  if (expectationsCheck.firstPast)
    return report.fail(msg::expectationBeyondRun(options.expect, expectationsCheck.firstPast->line,
                                                 expectationsCheck.firstPast->cycle, cycles));

  // Inputs and in-/outputs start from 0, or from the description's DefaultValues; outputs from
  // the image's bytes, already in place.
  std::vector<std::uint64_t> initial(variables.size(), 0);
  if (!options.eds.empty()) {
    InitialValues values;
    // The mapped variables come first, so that their indexes are those of the stimulus's cells.
    if (!readInitialValues(options.eds, options.eds, options.nodeId, program.variables,
                           stimulusCheck.setInCycleZero, &values, &error))
      return report.fail(error);
    for (const std::string& warning : values.warnings) report.warning(warning);
    initial = std::move(values.values);
    initial.resize(variables.size(), 0);
  }

  // The unit's outputs come after the variables in the trace and the plot.
  std::vector<std::string> plantNames;
  if (plantRun.link) {
    for (const std::size_t i : plantRun.link->outputVariables())
      plantNames.push_back("plant." + plantRun.unit->description().variables[i].name);
    if (!options.trace.empty() || !options.plot.empty()) plantRun.link->showOutputs();
  }
  const std::size_t firstPlantColumn = variables.size();
  std::vector<std::size_t> plotted;
  std::vector<std::size_t> hex;
  if ((!options.plot.empty() && !namedVariables("--plot-vars", options.plotVariables, variables,
                                                traced, true, plantNames, &plotted, &error)) ||
      !namedVariables("--hex", options.hexVariables, variables, traced, false, {}, &hex, &error)) {
    standardOutput.print(error);
    return 2;
  }
  if (!options.plot.empty()) {
    const std::string problem = plotFileProblem(options.plot);
    if (!problem.empty()) return report.fail(msg::fileError(options.plot, problem));
  }

  std::unique_ptr<CycleLoop> loop;
  if (!CycleLoop::create(program.elf, options.program, variables, options.stack, options.budget,
                         &loop, &error) ||
      !loop->start(initial, &error))
    return report.fail(error);

  CoverageRun coverage;
  if (!options.coverage.empty()) {
    const std::string problem = plotFileProblem(options.coverage);
    if (!problem.empty()) return report.fail(msg::fileError(options.coverage, problem));
    if (!coverage.start(program.elf, options.program, *loop, &error)) return report.fail(error);
  }

  std::optional<HostTwin> twin;
  if (!options.hostTwin.empty() &&
      !startHostTwin(options, variables, program.variables.size(), initial, &twin, &error))
    return report.fail(error);
  // Before the stimulus, so that a stimulus cell overrides what the unit gives that cycle; seen
  // through the twin, which gets the unit's inputs as the target gets them.
  CycleObserver* plant = nullptr;
  if (plantRun.link) {
    plant = twin ? &twin->feeding(*plantRun.link) : &*plantRun.link;
    loop->observe(plant);
  }
  ScenarioReader stimulusReader(options.stimulus, ScenarioKind::stimulus, variables, &watched);
  StimulusFeed stimulus(stimulusReader);
  if (!options.stimulus.empty()) {
    if (!stimulusReader.open(options.stimulus, &error) || !stimulus.start(&error))
      return report.fail(error);
    loop->observe(twin ? &twin->feeding(stimulus) : &stimulus);
  }
  if (twin) loop->observe(&*twin);
  ScenarioReader expectationsReader(options.expect, ScenarioKind::expectations, variables,
                                    &watched);
  ExpectationCheck expectations(expectationsReader,
                                [&report](const Mismatch& m) { report.mismatch(m); });
  if (!options.expect.empty()) {
    if (!expectationsReader.open(options.expect, &error) || !expectations.start(&error))
      return report.fail(error);
    loop->observe(&expectations);
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < traced; ++i)
    names.push_back(text::escapeBytes(columnName(variables, i)));
  TraceWriter trace(options.every, hex);
  // Made before the trace's header, which has a column for its marks.
  std::unique_ptr<GdbServer> debugger;
  if (!options.gdb.empty()) {
    GdbSettings settings;
    gdb_remote::parseListenAddress(options.gdb, &settings.address);
    settings.firstCycle = options.gdbCycle;
    settings.onFault = options.gdbOnFault;
    settings.historyBytes = static_cast<std::size_t>(options.gdbHistory) << 20;
    settings.traced = traced;
    if (options.gdbOnMismatch) {
      std::optional<std::uint64_t> failing;
      if (!firstMismatchCycle(options, program, variables, initial, cycles, &watched, &failing,
                              &error))
        return report.fail(error);
      // Every check held: nothing to stop at.
      settings.firstCycle = failing.value_or(cycles);
    }
    host::Output& messages = options.trace == "-" ? standardError : standardOutput;
    debugger =
        std::make_unique<GdbServer>(settings, variables, [&messages](const std::string& line) {
          messages.print(line);
          messages.flush();
        });
    debugger->announceFaultWith([&](const CycleFault& fault) {
      report.fault(
          reportFault(fault.fault, fault.cycle, program.elf, *program.debugInfo, options.program),
          fault);
      messages.flush();
    });
    if (!options.stimulus.empty()) debugger->showStimulus(stimulus, options.stimulus);
    if (!options.expect.empty()) debugger->showExpectations(expectations, options.expect);
    GdbServer* server = debugger.get();
    trace.markWith([server] { return server->changedByClient(); });
  }
  if (!options.trace.empty()) {
    if (!trace.open(options.trace, standardOutput))
      return report.fail(msg::fileError(options.trace, msg::kCannotCreate));
    if (plantRun.link) {
      std::vector<std::string> escaped;
      for (const std::string& name : plantNames) escaped.push_back(text::escapeBytes(name));
      trace.addColumns(std::move(escaped), &plantRun.link->outputValues());
    }
    trace.header(names);
    loop->observe(&trace);
  }
  std::optional<PlotRecorder> plot;
  if (!options.plot.empty()) {
    plot.emplace(plotted, kPlotWidth);
    if (plantRun.link) plot->addValues(&plantRun.link->outputValues(), firstPlantColumn);
    loop->observe(&*plot);
  }
  ProgressLine progress(standardError, cycles);
  loop->observe(&progress);

  if (debugger) {
    if (!debugger->listen(&error)) return report.fail(error);
    loop->runCyclesWith(debugger.get());
  }

  RunEnd end;
  if (!loop->run(cycles, &end, &error)) return report.fail(error);
  bool failed = false;
  if (end.stoppedBy != nullptr) {
    report.error(end.stoppedBy->failure());
    failed = true;
  }
  if (end.fault && !(debugger && debugger->faultAnnounced()))
    report.fault(reportFault(end.fault->fault, end.fault->cycle, program.elf, *program.debugInfo,
                             options.program),
                 *end.fault);
  if (end.fault) failed = true;
  if (plantRun.link && end.stoppedBy != plant && !plantRun.link->failure().empty()) {
    report.error(plantRun.link->failure());
    failed = true;
  }
  if (expectations.failed() > 0) failed = true;
  if (!trace.close()) {
    report.error(msg::fileError(options.trace, msg::kCannotWrite));
    failed = true;
  }

  // What ran until a fault counts too.
  if (host::IoResult written;
      !options.coverage.empty() && !coverage.write(options.coverage, &written)) {
    report.error(msg::fileError(options.coverage, msg::kCannotWrite));
    failed = true;
  }

  RunFacts facts;
  facts.program = options.program;
  facts.image = options.image;
  facts.summary.instructions = end.instructions;
  facts.summary.stackSize = options.stack;
  facts.summary.stackUse = loop->stackUse();
  if (!options.expect.empty()) facts.summary.checksHeld = expectations.held();
  facts.summary.checksFailed = expectations.failed();
  facts.plotRequested = plot.has_value();
  if (plot) {
    std::vector<std::string> plotNames;
    for (const std::size_t i : plotted)
      plotNames.push_back(text::escapeBytes(i >= firstPlantColumn ? plantNames[i - firstPlantColumn]
                                                                  : columnName(variables, i)));
    std::string svg;
    std::string problem;
    if (!renderPlot(plot->reducer(), plotNames, options.plotTimeout, &svg, &problem)) {
      report.error(msg::fileError(options.plot, problem));
      failed = true;
    } else if (host::IoResult written; !writePlotFile(options.plot, svg, &written)) {
      report.error(msg::fileError(options.plot, msg::kCannotWrite));
      failed = true;
    } else {
      facts.plot = options.plot;
    }
  }
  report.finish(facts);
  if (debugger) debugger->finish(failed ? 1 : 0);
  return failed ? 1 : 0;
}

}  // namespace

int runSimulation(const Options& options, host::Output& standardOutput,
                  host::Output& standardError) {
  const std::string problem = sameFileProblem(options);
  if (!problem.empty()) {
    standardOutput.print(msg::usageError(problem));
    return 2;
  }
  host::Output& messages = options.trace == "-" ? standardError : standardOutput;
  const int exitCode = host::runCatchingOutOfMemory(messages, msg::kOutOfMemoryLine, [&] {
    RunReport report(messages, options.json, options.expect);
    if (options.listVariables) return listVariables(options, report);
    return simulate(options, standardOutput, standardError, report);
  });
  // A summary or a trace that did not arrive is a run that could not be completed.
  if (!standardOutput.flush()) {
    standardError.print(msg::kStandardOutputLost);
    standardError.flush();
    return 2;
  }
  return exitCode;
}

}  // namespace vmmsim
