/*
 * Turns the argument list into checked options for a run or for a variable listing. CLI11 parses
 * the values first, writing most of them straight into the result through references, and enforces
 * the ranges and exclusions declared on the options. The code then tests the rules that span
 * several options, and reports a broken one through the same texts the parser was given. Values
 * held in locals are copied into the result after these checks pass, so a result that carries a
 * usage error may hold half-filled options.
 */
#include "vmmsim/command_line.h"

#include <cmath>

#include "gdb_remote/listen_address.h"
#include "vmmsim/messages.h"

namespace vmmsim {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  Options& options = result.options;
  std::string format = "text";
  // Kept apart from `options.cycles`, which stays empty unless the option was given; 0 here is a
  // placeholder that the range check would refuse as input.
  std::uint64_t cycles = 0;
  // Held in 64 bits so that a number too large for the 32-bit option still reaches the comparison
  // with the limit below, before it is narrowed.
  std::uint64_t stack = options.stack;

  CLI::App app(msg::kDescription, "vmmsim");
  app.set_version_flag("--version", msg::kVersion, msg::kVersionHelp);
  app.get_help_ptr()->description(msg::kHelpHelp);
  app.add_option("--stimulus", options.stimulus, msg::kStimulusHelp)->type_name("FILE.csv");
  app.add_option("--expect", options.expect, msg::kExpectHelp)->type_name("FILE.csv");
  CLI::Option* cyclesOption = app.add_option("--cycles", cycles, msg::kCyclesHelp)
                                  ->type_name("N")
                                  ->check(CLI::Range(std::uint64_t{1}, kMaxCycles));
  app.add_option("--trace", options.trace, msg::kTraceHelp)->type_name("FILE.csv");
  app.add_option("--every", options.every, msg::kEveryHelp)
      ->type_name("N")
      ->check(CLI::Range(std::uint64_t{1}, UINT64_MAX));
  app.add_option("--budget", options.budget, msg::kBudgetHelp)
      ->type_name("N")
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 40));
  app.add_option("--stack", stack, msg::kStackHelp)->type_name("BYTES");
  app.add_option("--eds", options.eds, msg::kEdsHelp)->type_name("FILE");
  app.add_option("--node-id", options.nodeId, msg::kNodeIdHelp)
      ->type_name("N")
      ->check(CLI::Range(1u, 127u));
  app.add_option("--format", format, msg::kFormatHelp)
      ->type_name("text|json")
      ->check(CLI::IsMember({"text", "json"}));
  app.add_option("--plot", options.plot, msg::kPlotHelp)->type_name("FILE.svg");
  app.add_option("--plot-vars", options.plotVariables, msg::kPlotVarsHelp)
      ->type_name("A,B,...")
      ->delimiter(',')
      ->allow_extra_args(false);
  // The parser reads a plain count of seconds, starting from the default of 60 in `Options`; it
  // becomes a duration again at the end.
  std::uint64_t plotTimeout = static_cast<std::uint64_t>(options.plotTimeout.count());
  CLI::Option* plotTimeoutOption =
      app.add_option("--plot-timeout", plotTimeout, msg::kPlotTimeoutHelp)
          ->type_name("SECONDS")
          ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{86400}));
  CLI::Option* plotVariablesOption = app.get_option("--plot-vars");
  // One argument each, comma-separated, so that the program's files after them stay positional.
  app.add_option("--hex", options.hexVariables, msg::kHexHelp)
      ->type_name("A,B,...")
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--watch", options.watch, msg::kWatchHelp)
      ->type_name("NAME,...")
      ->delimiter(',')
      ->allow_extra_args(false);
  app.add_option("--coverage", options.coverage, msg::kCoverageHelp)->type_name("FILE.info");
  app.add_option("--plant", options.plant, msg::kPlantHelp)->type_name("MODEL.fmu");
  app.add_option("--connect", options.connect, msg::kConnectHelp)->type_name("FILE.csv");
  // The handle is kept for its count(): the default of 0.001 cannot be told from the same value
  // typed by the user.
  CLI::Option* cycleTimeOption =
      app.add_option("--cycle-time", options.cycleTime, msg::kCycleTimeHelp)->type_name("SECONDS");
  app.add_option("--host-twin", options.hostTwin, msg::kHostTwinHelp)->type_name("TWIN");
  app.add_option("--map-source", options.mapSource, msg::kMapSourceHelp)->type_name("FILE");
  CLI::Option* gdbOption =
      app.add_option("--gdb", options.gdb, msg::kGdbHelp)->type_name("[HOST:]PORT");
  CLI::Option* gdbCycleOption = app.add_option("--gdb-cycle", options.gdbCycle, msg::kGdbCycleHelp)
                                    ->type_name("N")
                                    ->check(CLI::Range(std::uint64_t{0}, kMaxCycles));
  CLI::Option* gdbOnFaultOption =
      app.add_flag("--gdb-on-fault", options.gdbOnFault, msg::kGdbOnFaultHelp);
  CLI::Option* gdbOnMismatchOption =
      app.add_flag("--gdb-on-mismatch", options.gdbOnMismatch, msg::kGdbOnMismatchHelp);
  CLI::Option* gdbHistoryOption =
      app.add_option("--gdb-history", options.gdbHistory, msg::kGdbHistoryHelp)
          ->type_name("MiB")
          ->check(CLI::Range(std::uint64_t{0}, std::uint64_t{1} << 20));
  // Each says when to stop: one of them at most.
  gdbCycleOption->excludes(gdbOnFaultOption)->excludes(gdbOnMismatchOption);
  // Completes the three pairs, the statement above having covered two. CLI11 records an exclusion
  // on both options, so stating each pair once is enough.
  gdbOnFaultOption->excludes(gdbOnMismatchOption);
  // A debugged run counts instructions one by one, which the coverage does not see.
  app.get_option("--coverage")->excludes(gdbOption);
  // The loop below looks options up by name, and get_option throws for a name that is not
  // registered. It therefore has to stay after the options it lists, and a renamed option must be
  // renamed there too.
  CLI::Option* listOption =
      app.add_flag("--list-variables", options.listVariables, msg::kListVariablesHelp);
  // The listing reads the ELF alone: every option of a run is out of place beside it.
  for (const char* option :
       {"--stimulus",     "--expect",          "--cycles",      "--trace",   "--every",
        "--budget",       "--stack",           "--eds",         "--node-id", "--plot",
        "--plot-vars",    "--plot-timeout",    "--hex",         "--watch",   "--plant",
        "--connect",      "--cycle-time",      "--host-twin",   "--gdb",     "--gdb-cycle",
        "--gdb-on-fault", "--gdb-on-mismatch", "--gdb-history", "--coverage"})
    listOption->excludes(app.get_option(option));
  // Neither positional is marked as required, because a listing takes no IMAGE; which of them must
  // be present is decided after the parse.
  app.add_option("PROGRAM", options.program, msg::kProgramHelp)->type_name("ELF");
  app.add_option("IMAGE", options.image, msg::kImageHelp)->type_name("USR");
  app.footer(msg::kHelpFooter);

  const command_line::ProgramTexts texts{msg::kVersion, msg::kOutOfMemory, msg::usageError};
  command_line::parseArguments(&app, arguments, texts, &result);
  // The parse has already settled the outcome here, so the checks across options are skipped.
  if (!result.run) return result;
  std::string problem;
  // Required unless the run is a listing; worded as the parser words a missing argument.
  if (options.program.empty()) {
    problem = msg::kProgramRequired;
  } else if (options.listVariables && !options.image.empty()) {
    problem = msg::kListVariablesWithImage;
  } else if (!options.listVariables && options.image.empty()) {
    problem = msg::kImageRequired;
  }
  // Leaves before the checks below, which assign to the same `problem` and could otherwise replace
  // the message about a missing or surplus file.
  if (!problem.empty()) {
    command_line::decideUsageError(texts, problem, &result);
    return result;
  }
  // From here each failing check overwrites `problem`, so of several mistakes the last one tested
  // is reported: `--stack 12 --plot -` gives the plot message, although 12 % 8 is 4. Moving a
  // check changes which message wins.
  if (stack == 0 || stack % 8 != 0) problem = msg::kStackMultiple;
  if (stack > msg::kMaxStack) problem = msg::kStackTooLarge;
  if (format == "json" && options.trace == "-") problem = msg::kJsonWithTraceOnStdout;
  if (options.plot == "-") problem = msg::kPlotOnStandardOutput;
  if (options.coverage == "-") problem = msg::kCoverageOnStandardOutput;
  // Tested by count(), so that the option is noticed by its presence and not by what its list
  // holds.
  if (options.plot.empty() && plotVariablesOption->count() > 0) problem = msg::kPlotVarsWithoutPlot;
  if (options.plot.empty() && plotTimeoutOption->count() > 0)
    problem = msg::kPlotTimeoutWithoutPlot;
  if (options.trace.empty() && !options.hexVariables.empty()) problem = msg::kHexWithoutTrace;
  // The unit and its connections file come together or not at all; this line and the next refuse
  // one without the other.
  if (!options.plant.empty() && options.connect.empty()) problem = msg::kPlantWithoutConnect;
  if (options.plant.empty() && !options.connect.empty()) problem = msg::kConnectWithoutPlant;
  if (options.plant.empty() && cycleTimeOption->count() > 0) problem = msg::kCycleTimeWithoutPlant;
  // Written as a negated comparison because NaN fails `> 0` as well; infinity passes that test and
  // is caught by isfinite. The check runs without a unit too, where the default of 0.001 passes.
  if (!(options.cycleTime > 0) || !std::isfinite(options.cycleTime))
    problem = msg::kCycleTimeNotPositive;
  if (options.hostTwin.empty() && !options.mapSource.empty()) problem = msg::kMapSourceWithoutTwin;
  // --gdb-cycle is tested by count() because 0, its default, is also a legal value to type. The
  // two flags start false, so their values are enough.
  if (gdbOption->count() == 0 &&
      (gdbCycleOption->count() > 0 || options.gdbOnFault || options.gdbOnMismatch))
    problem = msg::kGdbOptionWithoutGdb;
  if (gdbOption->count() == 0 && gdbHistoryOption->count() > 0)
    problem = msg::kGdbHistoryWithoutGdb;
  if (options.gdbOnMismatch && options.expect.empty()) problem = msg::kGdbOnMismatchWithoutExpect;
  if (gdbOption->count() > 0) {
    gdb_remote::ListenAddress address;
    // Only the form is checked here: the parsed address is dropped and `options.gdb` keeps the
    // text.
    if (!gdb_remote::parseListenAddress(options.gdb, &address)) problem = msg::kGdbAddress;
  }
  if (!problem.empty()) {
    command_line::decideUsageError(texts, problem, &result);
    return result;
  }
  options.stack = static_cast<std::uint32_t>(stack);
  // Left empty when the option is absent, so that a later reader can tell no limit from a limit of
  // some number.
  if (cyclesOption->count() > 0) options.cycles = cycles;
  options.json = format == "json";
  options.plotTimeout = std::chrono::seconds(plotTimeout);
  return result;
}

}  // namespace vmmsim
