#!/usr/bin/env python3
"""Whole-process timings of imgpack and bindscan, each side by side with a reference command.

Usage: bench/whole_process.py BUILD_DIR [--rounds N] [--dir DIR] [--case NAME ...]

BUILD_DIR is a build tree with bindscan/bindscan and imgpack/imgpack (RelWithDebInfo or
Release). Needs hyperfine, a C compiler (cc) for bench/floor_copy.c and, for the peak memory,
GNU time (Debian package "time"). The inputs are written into a temporary directory below DIR
(default: the system's temporary directory), which needs about 3.2 GiB free; it should be a file
system that does not share blocks on copy (ext4, xfs without reflink, tmpfs), or cp of the 1 GiB
binary measures nothing.

Each case runs its command and its reference in rounds: every round is one hyperfine call with
both commands, in alternating order, so that a drift of the machine's speed hits both alike. The
ratio is the median of the rounds' ratios of medians, next to their range (a wide range says
the machine was noisy); the table also gives each command's median over all its runs and the
peak resident memory of one run of each. This is a benchmark, never a test: it judges nothing
beyond printing each target next to its figure.
"""

import argparse
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MIB = 1 << 20
GNU_TIME = "/usr/bin/time"  # Debian package "time"


def example_source(lines):
    """The example program stretched to the given number of lines: its map statements once,
    then its other lines over and over, as a long user program would look."""
    with open(os.path.join(ROOT, "examples", "motor", "motor.cpp"), "rb") as f:
        example = f.read().splitlines()
    statements = [line for line in example if line.strip().startswith((b"map", b"Map"))]
    body = [line for line in example if line not in statements]
    text = statements[:]
    while len(text) < lines:
        text.extend(body[:lines - len(text)])
    return b"".join(line + b"\n" for line in text)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def prepare(work, build):
    """Writes every input into work and builds the floor program; returns the cases."""
    env = os.path.join(work, "env")
    os.mkdir(env)
    for skeleton in ("mapping.h.skel", "mapping.cpp.skel"):
        shutil.copy(os.path.join(ROOT, "examples", "env", skeleton), env)
    write(os.path.join(work, "m.txt"), b"in;$60400010;$60600008;out;$60410010;inout;")
    block = os.urandom(MIB)
    with open(os.path.join(work, "prog.bin"), "wb") as f:
        for _ in range(1024):
            f.write(block)
    write(os.path.join(work, "empty"), b"")
    write(os.path.join(work, "typical.cpp"), example_source(10000))
    write(os.path.join(work, "large.cpp"), example_source(1000000))
    write(os.path.join(work, "long.cpp"), b"map" + b"x" * (16 * MIB) + b"\n")
    floor = os.path.join(work, "floor_copy")
    subprocess.run(["cc", "-O2", "-o", floor, os.path.join(HERE, "floor_copy.c")], check=True)

    bindscan = os.path.abspath(os.path.join(build, "bindscan", "bindscan"))
    imgpack = os.path.abspath(os.path.join(build, "imgpack", "imgpack"))
    size = lambda name: os.path.getsize(os.path.join(work, name)) / MIB
    # name, command, reference, runs per round and command, target: (figure, limit)
    return [
        ("imgpack, 1 GiB binary", [imgpack, "prog.bin", "m.txt", "out.usr"],
         ["cp", "prog.bin", "copy.bin"], 2, ("time", 1.2)),
        ("bindscan, usage text only", [bindscan], ["cp", "empty", "empty.copy"], 30,
         ("time", 1.1)),
        ("bindscan, 10,000-line typical source (%.1f MiB)" % size("typical.cpp"),
         [bindscan, "env", "typical.cpp", "."], ["cp", "typical.cpp", "typical.copy"], 20, None),
        ("bindscan, 1,000,000 lines (%.1f MiB)" % size("large.cpp"),
         [bindscan, "env", "large.cpp", "."], [floor, "large.cpp", "large.copy"], 2,
         ("time", 1.2)),
        ("bindscan, one 16 MiB map line", [bindscan, "env", "long.cpp", "."],
         ["cp", "long.cpp", "long.copy"], 3, ("peak", 28.0)),
    ]


def hyperfine_round(work, commands, runs):
    """One hyperfine call without a shell; returns each command's wall times in seconds."""
    export = os.path.join(work, "round.json")
    # Its warnings (exit codes, a slow first run) would drown the table; shown if it fails.
    done = subprocess.run(["hyperfine", "--shell=none", "--ignore-failure", "--style=none",
                           "--warmup", "1", "--runs", str(runs), "--export-json", export]
                          + [shlex.join(c) for c in commands],
                          cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(done.stderr)
    with open(export) as f:
        return [result["times"] for result in json.load(f)["results"]]


def peak_mib(work, command):
    """Peak resident memory of one run, as GNU time reads it from the kernel's accounting of
    the finished process (a small parent, so that its own memory does not count)."""
    if not os.path.exists(GNU_TIME):
        return float("nan")
    done = subprocess.run([GNU_TIME, "-f", "%M"] + command, cwd=work, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, check=False)
    return int(done.stderr.split()[-1]) / 1024


def measure(work, case, rounds):
    name, command, reference, runs, target = case
    times = ([], [])
    ratios = []
    for round_number in range(rounds):
        order = (0, 1) if round_number % 2 == 0 else (1, 0)
        pair = (command, reference)
        got = hyperfine_round(work, [pair[i] for i in order], runs)
        for i, result in zip(order, got):
            times[i].extend(result)
        ratios.append(statistics.median(got[order.index(0)]) /
                      statistics.median(got[order.index(1)]))
    median = [statistics.median(t) for t in times]
    return {"name": name, "median": median, "ratio": statistics.median(ratios),
            "ratios": (min(ratios), max(ratios)),
            "peak": (peak_mib(work, command), peak_mib(work, reference)), "target": target}


def seconds(value):
    return "%.1f ms" % (value * 1000) if value < 1 else "%.2f s" % value


def report(rows):
    print("| case | median | reference | median | ratio | rounds' ratios | peak memory "
          "(reference) | target | met |")
    print("|---|---|---|---|---|---|---|---|---|")
    for row, case in rows:
        target, met = "", ""
        if row["target"]:
            figure, limit = row["target"]
            value = row["ratio"] if figure == "time" else row["peak"][0]
            target = ("time ≤ %.1f×" % limit) if figure == "time" else ("peak ≤ %.0f MiB" % limit)
            met = "yes" if value <= limit else "no"
        print("| %s | %s | %s | %s | %.2f× | %.2f–%.2f | %.1f MiB (%.1f MiB) | %s | %s |" % (
            row["name"], seconds(row["median"][0]), os.path.basename(case[2][0]),
            seconds(row["median"][1]), row["ratio"], row["ratios"][0], row["ratios"][1],
            row["peak"][0], row["peak"][1], target, met))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", help="build tree with bindscan/bindscan and imgpack/imgpack")
    parser.add_argument("--rounds", type=int, default=6, help="hyperfine calls per case")
    parser.add_argument("--dir", default=None, help="where to write the inputs")
    parser.add_argument("--case", action="append", default=[],
                        help="only the cases whose name contains this text (repeatable)")
    args = parser.parse_args()
    for tool in ("hyperfine", "cc"):
        if shutil.which(tool) is None:
            sys.exit("%s is not installed" % tool)

    with tempfile.TemporaryDirectory(prefix="whole_process.", dir=args.dir) as work:
        cases = [c for c in prepare(work, args.build)
                 if not args.case or any(text in c[0] for text in args.case)]
        load_before = os.getloadavg()
        rows = []
        for case in cases:
            print("measuring: %s" % case[0], flush=True)
            rows.append((measure(work, case, args.rounds), case))
        load_after = os.getloadavg()

    print("%d processors; load average %.2f %.2f %.2f before, %.2f %.2f %.2f after; %s" % (
        os.cpu_count(), *load_before, *load_after,
        subprocess.run(["hyperfine", "--version"], capture_output=True, text=True)
        .stdout.strip()))
    print()
    report(rows)


if __name__ == "__main__":
    main()
