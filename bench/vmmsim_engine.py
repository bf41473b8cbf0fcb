#!/usr/bin/env python3
"""vmmsim's engine against the hookless Unicorn loop, on real work and on a changing stimulus.

Usage: bench/vmmsim_engine.py TOOLS_BUILD EXAMPLE_BUILD [--compare VMMSIM] [--rounds N]
           [--filter-cycles N] [--example-cycles N] [--pairs-cycles N] [--memory-rows N]

TOOLS_BUILD holds vmmsim/vmmsim and the programs vmm_add_program() runs (RelWithDebInfo or
Release); EXAMPLE_BUILD is the example firmware built against it (motor.elf, motor.bin,
motor.usr). The filter bank of tests/cross/vmmsim_programs/filter.cpp (16 FIR filters of 64 taps,
about 11,500 instructions a cycle) is built here with the cross compiler. Needs cc,
libunicorn-dev, the cross compiler and gnuplot (for --plot).

Side by side, in rounds whose order turns, CPU time (user + system) of:
- the filter, 100,000 cycles: vmmsim, and bench/vmmsim_floor.c without the instruction limit
  (uc_emu_start per cycle, count 0, no hooks), both with inputs that step every 1000 cycles;
- the example, 1,000,000 cycles with a stimulus that changes every cycle: vmmsim, vmmsim with
  --trace to a file, and the same floor writing the inputs every cycle;
- the filter and the example with --coverage to a file, against vmmsim without it (not for the
  build of --compare);
- tests/cross/vmmsim_programs/pairs.cpp, 20,000 cycles, whose hot loop reads through a pointer
  with ldrd: vmmsim, which checks those accesses' alignment, and the floor;
then vmmsim's peak resident memory on a 5,000,000-row stimulus with --trace and --plot. With
--compare, the vmmsim rows again with another build of it (the one before a change), in the same
rounds. A benchmark, never a test: it prints the figures next to the targets and judges nothing.
"""

import argparse
import os
import statistics
import subprocess
import tempfile

from vmmsim_speed import HERE, rounds_of, run, sections

PROGRAM_SECTIONS = (".text", ".rodata", ".data", ".inputs", ".outputs", ".inoutputs", ".bss")


def layout(elf):
    """The floor's arguments for a program: its inputs, outputs, in-/outputs and memory end."""
    found = sections(elf)
    end = max(address + size for name, (address, size) in found.items()
              if name in PROGRAM_SECTIONS)
    return ["%#x" % found[".inputs"][0], str(found[".inputs"][1]),
            "%#x" % found[".outputs"][0], str(found[".outputs"][1]),
            "%#x" % found[".inoutputs"][0], "%#x" % end]


def build_filter(tools_build, work):
    programs = os.path.join(work, "programs")
    source = os.path.join(HERE, "..")
    env = {k: v for k, v in os.environ.items() if k not in ("CC", "CXX", "CXXFLAGS", "LDFLAGS")}
    for command in (["cmake", "-S", os.path.join(source, "tests", "cross", "vmmsim_programs"),
                     "-B", programs, "-DCMAKE_BUILD_TYPE=MinSizeRel",
                     "-DCMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake" % source,
                     "-DVmmTools_DIR=%s" % os.path.abspath(tools_build)],
                    ["cmake", "--build", programs, "--target", "filter_image", "pairs_image",
                     "-j", "2"]):
        subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(programs, "filter"), os.path.join(programs, "pairs")


def write_stimulus(path, header, rows):
    with open(path, "w") as f:
        f.write(header + "\n")
        for row in rows:
            f.write(row + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tools_build")
    parser.add_argument("example_build")
    parser.add_argument("--compare", help="another vmmsim executable, measured beside it")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--filter-cycles", type=int, default=100000)
    parser.add_argument("--example-cycles", type=int, default=1000000)
    parser.add_argument("--pairs-cycles", type=int, default=20000)
    parser.add_argument("--memory-rows", type=int, default=5000000)
    args = parser.parse_args()

    vmmsim = {"": os.path.join(args.tools_build, "vmmsim", "vmmsim")}
    if args.compare:
        vmmsim[" (compared)"] = args.compare
    motor = os.path.join(args.example_build, "motor")

    with tempfile.TemporaryDirectory() as work:
        floor = os.path.join(work, "vmmsim_floor")
        subprocess.run(["cc", "-O2", "-o", floor, os.path.join(HERE, "vmmsim_floor.c"),
                        "-lunicorn"], check=True)
        filter_program, pairs_program = build_filter(args.tools_build, work)

        # The filter's sample steps every 1000 cycles, as the floor's first input bytes do.
        filter_csv = os.path.join(work, "filter.csv")
        write_stimulus(filter_csv, "cycle,sample",
                       ("%d,%d" % (c, (c // 1000) % 7 * 100)
                        for c in range(0, args.filter_cycles, 1000)))
        # The example's target velocity changes every cycle, as the floor's does with "changing".
        def changing(cycles):
            yield "0,15,50,1,1,%d" % -1000
            for c in range(1, cycles):
                yield "%d,,,,,%d" % (c, c % 2000 - 1000)
        header = "cycle,controlWord,limitPercent,upTime,mode,targetVelocity"
        example_csv = os.path.join(work, "example.csv")
        write_stimulus(example_csv, header, changing(args.example_cycles))
        trace = os.path.join(work, "trace.csv")

        fn = str(args.filter_cycles)
        en = str(args.example_cycles)
        pn = str(args.pairs_cycles)
        commands = {
            "filter: floor": [floor, filter_program + ".bin"] + layout(filter_program + ".elf")
                             + [fn, "unlimited"],
            "example: floor": [floor, motor + ".bin"] + layout(motor + ".elf")
                              + [en, "unlimited", "changing"],
            "pairs: floor": [floor, pairs_program + ".bin"] + layout(pairs_program + ".elf")
                            + [pn, "unlimited"],
        }
        for suffix, path in vmmsim.items():
            commands["filter: vmmsim" + suffix] = [
                path, "--stimulus", filter_csv, "--cycles", fn, filter_program + ".elf",
                filter_program + ".usr"]
            commands["pairs: vmmsim" + suffix] = [
                path, "--cycles", pn, pairs_program + ".elf", pairs_program + ".usr"]
            commands["example: vmmsim" + suffix] = [
                path, "--stimulus", example_csv, "--cycles", en, motor + ".elf", motor + ".usr"]
            commands["example: vmmsim --trace" + suffix] = [
                path, "--stimulus", example_csv, "--cycles", en, "--trace", trace,
                motor + ".elf", motor + ".usr"]
            # A build from before --coverage (--compare) has none.
            for program in ("filter", "example") if not suffix else ():
                commands["%s: vmmsim --coverage%s" % (program, suffix)] = (
                    commands["%s: vmmsim%s" % (program, suffix)][:-2]
                    + ["--coverage", os.path.join(work, "coverage.info")]
                    + commands["%s: vmmsim%s" % (program, suffix)][-2:])
        names = list(commands)
        walls, cpus = rounds_of(commands, args.rounds, 36)

        memory_csv = os.path.join(work, "memory.csv")
        write_stimulus(memory_csv, header, changing(args.memory_rows))
        memory = {}
        for suffix, path in vmmsim.items():
            memory[suffix] = run([path, "--stimulus", memory_csv, "--cycles", str(args.memory_rows),
                                  "--trace", trace, "--plot", os.path.join(work, "plot.svg"),
                                  motor + ".elf", motor + ".usr"])

    cpu = {name: statistics.median(cpus[name]) for name in names}
    print("%d rounds, load average %s" % (args.rounds,
                                          " ".join("%.2f" % v for v in os.getloadavg())))
    print()
    print("| Command | Cycles | Wall (median) | CPU (median) |")
    print("|---|---|---|---|")
    for name in names:
        cycles = {"filter": args.filter_cycles, "pairs": args.pairs_cycles}.get(
            name.split(":")[0], args.example_cycles)
        print("| %s | %s | %.2f s | %.2f s |" % (name, format(cycles, ","),
                                                 statistics.median(walls[name]), cpu[name]))
    print()
    print("| Ratio (CPU time) | Value | Target |")
    print("|---|---|---|")
    for suffix in vmmsim:
        print("| filter: vmmsim%s / floor | %.2f | at most 1.5 |"
              % (suffix, cpu["filter: vmmsim" + suffix] / cpu["filter: floor"]))
        print("| pairs: vmmsim%s / floor | %.2f | |"
              % (suffix, cpu["pairs: vmmsim" + suffix] / cpu["pairs: floor"]))
        print("| example, changing stimulus: vmmsim%s / floor | %.2f | at most 1.5 |"
              % (suffix, cpu["example: vmmsim" + suffix] / cpu["example: floor"]))
        print("| example: vmmsim --trace%s / vmmsim | %.2f | at most 1.5 |"
              % (suffix, cpu["example: vmmsim --trace" + suffix] / cpu["example: vmmsim" + suffix]))
        for program in ("filter", "example") if not suffix else ():
            print("| %s: vmmsim --coverage%s / vmmsim | %.2f | at most 1.3 |"
                  % (program, suffix, cpu["%s: vmmsim --coverage%s" % (program, suffix)]
                     / cpu["%s: vmmsim%s" % (program, suffix)]))
    print()
    print("| %s-row stimulus, --trace and --plot | Wall | CPU | Peak resident memory | Target |"
          % format(args.memory_rows, ","))
    print("|---|---|---|---|---|")
    for suffix, (wall, used, peak) in memory.items():
        print("| vmmsim%s | %.1f s | %.1f s | %.1f MB | at most 40 MB |"
              % (suffix, wall, used, peak * 1024 / 1e6))


if __name__ == "__main__":
    main()
