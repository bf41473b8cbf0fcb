#include <cstdio>
#include <string>
#include <vector>

#include "simulation.h"
#include "vmmsim/command_line.h"

// The only place that sees the command line.
int main(int argc, char* argv[]) {
  const vmmsim::CommandLine commandLine =
      vmmsim::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!commandLine.run) {
    std::fputs(commandLine.output.c_str(), stdout);
    return commandLine.exitCode;
  }
  return vmmsim::runSimulation(commandLine.options);
}
