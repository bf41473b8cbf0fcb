#!/usr/bin/env python3
"""The plant loop's own cost: vmmsim on the example with a unit whose fmi2DoStep does nothing,
against the same run without a plant.

Usage: bench/vmmsim_plant.py TOOLS_BUILD EXAMPLE_BUILD [--cycles N] [--rounds N]

TOOLS_BUILD holds vmmsim/vmmsim; EXAMPLE_BUILD is the example firmware built against it
(motor.elf, motor.usr). Needs cc. The idle unit is built here from the C source below, with a
modelDescription.xml and a zip, as the tests build theirs: two Real variables, Out.targetTorque
into its input and its output into In.actualTorque, so that every cycle sets one value, steps
and gets one. Both runs have the same stimulus (bench/vmmsim_speed.py's). Each round runs both,
in an order that turns from round to round; the table gives the median CPU (user + system) and
wall times and the median of the rounds' CPU ratios, with the load average before and after. A
benchmark, never a test: it prints the figures and judges nothing.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from vmmsim_speed import run, stimulus  # noqa: E402

IDLE_UNIT = r"""
#include <stddef.h>
#include <stdlib.h>
#define EXPORT __attribute__((visibility("default")))
typedef struct {
  void (*logger)(void*, const char*, int, const char*, const char*, ...);
  void* (*allocate)(size_t, size_t);
  void (*release)(void*);
  void (*stepFinished)(void*, int);
  void* environment;
} Callbacks;
typedef struct { const Callbacks* callbacks; double real[2]; } Unit;
EXPORT void* fmi2Instantiate(const char* n, int t, const char* g, const char* u,
                             const Callbacks* c, int v, int l) {
  (void)n, (void)t, (void)g, (void)u, (void)v, (void)l;
  Unit* unit = c->allocate(1, sizeof(Unit));
  unit->callbacks = c;
  return unit;
}
EXPORT void fmi2FreeInstance(void* c) { ((Unit*)c)->callbacks->release(c); }
EXPORT int fmi2SetupExperiment(void* c, int a, double b, double d, int e, double f) {
  (void)c, (void)a, (void)b, (void)d, (void)e, (void)f;
  return 0;
}
EXPORT int fmi2EnterInitializationMode(void* c) { (void)c; return 0; }
EXPORT int fmi2ExitInitializationMode(void* c) { (void)c; return 0; }
EXPORT int fmi2Terminate(void* c) { (void)c; return 0; }
EXPORT int fmi2GetReal(void* c, const unsigned vr[], size_t n, double v[]) {
  for (size_t i = 0; i < n; ++i) v[i] = ((Unit*)c)->real[vr[i] & 1];
  return 0;
}
EXPORT int fmi2SetReal(void* c, const unsigned vr[], size_t n, const double v[]) {
  for (size_t i = 0; i < n; ++i) ((Unit*)c)->real[vr[i] & 1] = v[i];
  return 0;
}
#define NONE(name, type) \
  EXPORT int name(void* c, const unsigned vr[], size_t n, type v[]) { \
    (void)c, (void)vr, (void)n, (void)v; return 0; }
NONE(fmi2GetInteger, int)
NONE(fmi2GetBoolean, int)
NONE(fmi2SetInteger, const int)
NONE(fmi2SetBoolean, const int)
EXPORT int fmi2DoStep(void* c, double t, double h, int p) { (void)c, (void)t, (void)h, (void)p; return 0; }
"""

DESCRIPTION = """<?xml version="1.0" encoding="UTF-8"?>
<fmiModelDescription fmiVersion="2.0" modelName="idle" guid="{idle}">
  <CoSimulation modelIdentifier="idle" canHandleVariableCommunicationStepSize="true"/>
  <ModelVariables>
    <ScalarVariable name="u" valueReference="0" causality="input"><Real start="0"/></ScalarVariable>
    <ScalarVariable name="y" valueReference="1" causality="output"><Real/></ScalarVariable>
  </ModelVariables>
</fmiModelDescription>
"""


def idle_unit(work):
    source = os.path.join(work, "idle.c")
    library = os.path.join(work, "idle.so")
    with open(source, "w") as f:
        f.write(IDLE_UNIT)
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-fvisibility=hidden", "-o", library,
                    source], check=True, timeout=120)
    path = os.path.join(work, "idle.fmu")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("modelDescription.xml", DESCRIPTION)
        archive.write(library, "binaries/linux64/idle.so")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tools")
    parser.add_argument("example")
    parser.add_argument("--cycles", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    vmmsim = os.path.join(args.tools, "vmmsim", "vmmsim")
    program = [os.path.join(args.example, "motor.elf"), os.path.join(args.example, "motor.usr")]
    with tempfile.TemporaryDirectory() as work:
        unit = idle_unit(work)
        connect = os.path.join(work, "c.csv")
        with open(connect, "w") as f:
            f.write("from,to,gain,offset\nOut.targetTorque,u,1,0\ny,In.actualTorque,1,0\n")
        scenario = os.path.join(work, "s.csv")
        stimulus(scenario, args.cycles)
        plain = [vmmsim, "--stimulus", scenario, "--cycles", str(args.cycles)] + program
        commands = {"vmmsim": plain,
                    "vmmsim --plant idle.fmu": plain[:1] + ["--plant", unit, "--connect",
                                                             connect] + plain[1:]}
        load = os.getloadavg()[0]
        times = {name: [] for name in commands}
        ratios = []
        names = list(commands)
        for round_ in range(args.rounds):
            order = names if round_ % 2 == 0 else names[::-1]
            cpu = {}
            for name in order:
                wall, seconds, _ = run(commands[name])
                times[name].append((wall, seconds))
                cpu[name] = seconds
            ratios.append(cpu[names[1]] / cpu[names[0]])
        after = os.getloadavg()[0]
    print("%d cycles, %d rounds, load average %.1f before and %.1f after"
          % (args.cycles, args.rounds, load, after))
    print("| Command | Wall (median) | CPU (median) | CPU range |")
    print("|---|---|---|---|")
    for name in names:
        walls = [w for w, _ in times[name]]
        cpus = [c for _, c in times[name]]
        print("| %s | %.2f s | %.2f s | %.2f to %.2f s |"
              % (name, statistics.median(walls), statistics.median(cpus), min(cpus), max(cpus)))
    print("plant / no plant, CPU: median %.3f, rounds %s (at most 1.3)"
          % (statistics.median(ratios), ", ".join("%.3f" % r for r in ratios)))


if __name__ == "__main__":
    main()
