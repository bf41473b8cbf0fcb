/*
 * Turns the arguments into options, then either prints the parser's text and ends with its exit
 * code, or hands both output streams to the simulation and returns its result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "simulation.h"
#include "vmmsim/command_line.h"

// The only place that sees the command line.
int main(int argc, char* argv[]) {
  host::Output standardOutput(stdout);
  host::Output standardError(stderr);
  const vmmsim::CommandLine commandLine =
      vmmsim::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!commandLine.run) {
    standardOutput.print(commandLine.output);
    return commandLine.exitCode;
  }
  return vmmsim::runSimulation(commandLine.options, standardOutput, standardError);
}
