#!/usr/bin/env python3
"""vmmsim's speed on the example, side by side with its floor and the Python loop.

Usage: bench/vmmsim_speed.py TOOLS_BUILD EXAMPLE_BUILD [--cycles N] [--rounds N]

TOOLS_BUILD holds vmmsim/vmmsim (RelWithDebInfo or Release); EXAMPLE_BUILD is the example
firmware built against it (motor.elf, motor.bin, motor.usr). Needs cc and libunicorn-dev for
bench/vmmsim_floor.c, Debian's /usr/bin/python3 with python3-unicorn, and arm-none-eabi-readelf.

All of them run the same cycles with the same inputs (a stimulus that sets the enable bit, a
50 % limit, upTime 1 and the limit mode at cycle 0, and steps the target velocity every 1000
cycles): the floor (write the inputs, start the entry function with an instruction limit, read
the outputs), the same without the instruction limit, the Python loop doing the same, vmmsim
without a trace and vmmsim with --trace to a file. Each round runs them one after the other in an
order that turns from round to round; the table gives the median wall and CPU (user + system)
time per command and the ratios of the CPU times, which a busy machine disturbs less than the
wall times. Then vmmsim's peak resident memory at 10,000 and at the full number of cycles. A
benchmark, never a test: it prints the figures next to the targets and judges nothing.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def sections(elf):
    """Address and size of the example's sections, from the ELF's section headers."""
    out = subprocess.run(["arm-none-eabi-readelf", "-SW", elf], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    found = {}
    for match in re.finditer(r"\]\s+(\.\w+)\s+\w+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", out):
        found[match.group(1)] = (int(match.group(2), 16), int(match.group(3), 16))
    return found


def stimulus(path, cycles):
    with open(path, "w") as f:
        f.write("cycle,controlWord,limitPercent,upTime,mode,targetVelocity\n0,15,50,1,1,0\n")
        for cycle in range(1000, cycles, 1000):
            f.write("%d,,,,,%d\n" % (cycle, (cycle // 1000) % 7 * 100))


def run(command):
    """Wall seconds, CPU seconds and peak resident KiB of one run."""
    start = time.monotonic()
    with open(os.devnull, "w") as null:
        process = subprocess.Popen(command, stdout=null)
        _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        sys.exit("%s ended with status %d" % (" ".join(command), status))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def rounds_of(commands, rounds, width):
    """Wall and CPU seconds of each command, {name: [...]} twice, over the rounds; each round
    starts one command later, so that no command always runs first."""
    names = list(commands)
    walls = {name: [] for name in names}
    cpus = {name: [] for name in names}
    for round_number in range(rounds):
        order = names[round_number % len(names):] + names[:round_number % len(names)]
        for name in order:
            wall, cpu, _ = run(commands[name])
            walls[name].append(wall)
            cpus[name].append(cpu)
            print("round %d: %-*s %7.2f s wall %7.2f s CPU" % (round_number + 1, width, name,
                                                             wall, cpu), file=sys.stderr)
    return walls, cpus


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tools_build")
    parser.add_argument("example_build")
    parser.add_argument("--cycles", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()

    vmmsim = os.path.join(args.tools_build, "vmmsim", "vmmsim")
    elf = os.path.join(args.example_build, "motor.elf")
    image = os.path.join(args.example_build, "motor.usr")
    binary = os.path.join(args.example_build, "motor.bin")
    found = sections(elf)
    # The end of the program's memory: its loaded sections and .bss, not the debug information.
    end = max(address + size for name, (address, size) in found.items()
              if name in (".text", ".rodata", ".data", ".inputs", ".outputs", ".inoutputs",
                          ".bss"))
    layout = ["%#x" % found[".inputs"][0], str(found[".inputs"][1]),
              "%#x" % found[".outputs"][0], str(found[".outputs"][1]),
              "%#x" % found[".inoutputs"][0], "%#x" % end]

    with tempfile.TemporaryDirectory() as work:
        floor = os.path.join(work, "vmmsim_floor")
        subprocess.run(["cc", "-O2", "-o", floor, os.path.join(HERE, "vmmsim_floor.c"),
                        "-lunicorn"], check=True)
        csv = os.path.join(work, "stimulus.csv")
        stimulus(csv, args.cycles)
        trace = os.path.join(work, "trace.csv")
        n = str(args.cycles)
        commands = {
            "floor (C over Unicorn)": [floor, binary] + layout + [n],
            "floor without the instruction limit": [floor, binary] + layout + [n, "unlimited"],
            "Python loop (python3-unicorn)": ["/usr/bin/python3",
                                              os.path.join(HERE, "vmmsim_python_loop.py"),
                                              binary] + layout + [n],
            "vmmsim": [vmmsim, "--stimulus", csv, "--cycles", n, elf, image],
            "vmmsim --trace FILE": [vmmsim, "--stimulus", csv, "--cycles", n, "--trace", trace,
                                    elf, image],
        }
        names = list(commands)
        walls, cpus = rounds_of(commands, args.rounds, 30)
        small = [vmmsim, "--stimulus", csv, "--cycles", "10000", elf, image]
        memory_small = run(small)[2]
        memory_full = run(commands["vmmsim"])[2]
        memory_trace = run(commands["vmmsim --trace FILE"])[2]

    cpu = {name: statistics.median(cpus[name]) for name in names}
    print("%d cycles of the example, %d rounds, load average %s" %
          (args.cycles, args.rounds, " ".join("%.2f" % v for v in os.getloadavg())))
    print()
    print("| Command | Wall (median) | CPU (median) | Cycles per CPU second |")
    print("|---|---|---|---|")
    for name in names:
        print("| %s | %.2f s | %.2f s | %.0f |" % (name, statistics.median(walls[name]), cpu[name],
                                                 args.cycles / cpu[name]))
    print()
    print("| Ratio (CPU time) | Value | Target |")
    print("|---|---|---|")
    print("| vmmsim / floor | %.2f | at most 1.5 |" % (cpu["vmmsim"] / cpu[names[0]]))
    print("| Python loop / vmmsim | %.2f | at least 2 |" % (cpu[names[2]] / cpu["vmmsim"]))
    print("| Python loop / floor | %.2f | about 2.5 |" % (cpu[names[2]] / cpu[names[0]]))
    print("| vmmsim --trace / vmmsim | %.2f | at most 1.5 |" %
          (cpu["vmmsim --trace FILE"] / cpu["vmmsim"]))
    print()
    print("| vmmsim peak resident memory | KiB |")
    print("|---|---|")
    print("| 10,000 cycles | %d |" % memory_small)
    print("| %s cycles | %d |" % (format(args.cycles, ","), memory_full))
    print("| %s cycles with --trace | %d |" % (format(args.cycles, ","), memory_trace))


if __name__ == "__main__":
    main()
