#!/usr/bin/env python3
"""Builds the programs of host_check_programs/ with the cross compiler and their sanitized host
builds, runs their scenarios with ctest, and checks what each HOST_CHECK test says.

Ends with 77 (skipped) when the cross compiler is not installed.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

import firmware_checks

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "host_check_programs")


def marked(name, marker, suffix=".cpp"):
    """FILE:LINE of the line of NAME.cpp (or NAME + suffix) that carries "// fault: MARKER"."""
    path = os.path.join(PROGRAMS, name + suffix)
    with open(path) as source:
        for number, line in enumerate(source, 1):
            if line.rstrip().endswith("// fault: " + marker):
                return "%s:%d" % (path, number)
    raise LookupError(marker)


def statement(name, variable):
    """FILE:LINE of the map statement of the variable in NAME.cpp."""
    path = os.path.join(PROGRAMS, name + ".cpp")
    with open(path) as source:
        for number, line in enumerate(source, 1):
            if re.match(r"map \w+ %s as " % variable, line):
                return "%s:%d" % (path, number)
    raise LookupError(variable)


# Each test: whether it passes, and the texts its output must hold (the first line of a report
# first of all); "first" is the line that the run's output must begin with.
CASES = [
    ("overflow_host", False, [
        "^" + re.escape(marked("overflow", "overflow")) + r":\d+: runtime error: signed integer "
        r"overflow: 100000 \* 100000",
        r"vmmsim: error: cycle 2: the host build .*overflow\.twin stopped; its report is above"]),
    # The sanitizers' object-size check sees the store before AddressSanitizer does.
    ("overrun_host", False, [
        "^" + re.escape(marked("overrun", "overrun")) + r":\d+: runtime error: store to address",
        r"vmmsim: error: cycle 4: the host build"]),
    ("shift_host", False, [
        "^" + re.escape(marked("shift", "shift")) + r":\d+: runtime error: shift exponent 32",
        r"vmmsim: error: cycle 1: "]),
    ("divide", True, []),
    ("divide_host", False, [
        "^" + re.escape(marked("divide", "divide")) + r":\d+: runtime error: division by zero",
        r"vmmsim: error: cycle 1: "]),
    ("longs_host", True, [r"cycles run: 4"]),
    ("target_host", False, [
        "^" + re.escape(statement("target", "machine")) + r": error: cycle 0: machine is 0 on "
        r"the target and 1 on the host build$",
        "^" + re.escape(statement("target", "machine")) + r": note: .*undefined behaviour"]),
    ("assembly_twin_build", False, [
        "^" + re.escape(marked("assembly", "assembly")) + r": error: inline assembly runs on the "
        r"target alone: the host check cannot build this program$"]),
    # Found in the header that the source includes, named there.
    ("assembly_header_twin_build", False, [
        "^" + re.escape(marked("assembly_header", "barrier", ".h")) + r": error: inline assembly "
        r"runs on the target alone: the host check cannot build this program$"]),
    ("motor_host", True, [r"^checks: 92 held$"]),
]


def vmmsim_runs(args, build, env):
    """vmmsim --host-twin run by hand: with --format json, whose document holds the twin's stop
    or the difference, and with a plant, whose inputs the twin gets as the target does. The
    failures, as lines."""
    vmmsim = os.path.join(args.tools_build, "vmmsim", "vmmsim")

    def run(name, *options):
        command = [vmmsim, *options, "--host-twin", os.path.join(build, name + ".twin"),
                   "--map-source", os.path.join(PROGRAMS, name + ".cpp"),
                   os.path.join(build, name + ".elf"), os.path.join(build, name + ".usr")]
        return subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, timeout=120)

    failures = []
    # (program, the error's pattern, a pattern of standard error)
    for name, error, report in [
            ("target", "^" + re.escape(statement("target", "machine")) + r": error: cycle 0: "
             r"machine is 0 on the target and 1 on the host build\n.*: note: ", None),
            ("overflow", r"^vmmsim: error: cycle 2: the host build .*overflow\.twin stopped",
             re.escape(marked("overflow", "overflow")) + r":\d+: runtime error: ")]:
        result = run(name, "--format", "json", "--stimulus",
                     os.path.join(PROGRAMS, name + "_stimulus.csv"))
        try:
            document = json.loads(result.stdout)
        except ValueError as problem:
            failures.append("%s: --format json: no JSON document (%s):\n%s"
                            % (name, problem, result.stdout))
            continue
        if result.returncode != 1 or not re.search(error, document.get("error", ""), re.S):
            failures.append("%s: --format json: ended with %d, error %r"
                            % (name, result.returncode, document.get("error")))
        if report and not re.search(report, result.stderr, re.M):
            failures.append("%s: --format json: the report is not on stderr:\n%s"
                            % (name, result.stderr))

    # The plant gives raw, a cycle late, the long's size that the program sets: a twin that did
    # not get it would compute another scaled.
    sys.path.insert(0, os.path.join(HERE, "plant_units"))
    import build_units
    units = os.path.join(args.work_dir, "units")
    shutil.rmtree(units, ignore_errors=True)
    build_units.build(units)
    connections = os.path.join(args.work_dir, "connections.csv")
    trace = os.path.join(args.work_dir, "plant_trace.csv")
    with open(connections, "w") as file:
        file.write("from,to,gain,offset\nlongBytes,u,1,0\nplant.y,raw,1,0\n")
    result = run("longs", "--plant", os.path.join(units, "passthrough.fmu"), "--connect",
                 connections, "--cycles", "3", "--trace", trace)
    rows = open(trace).read().splitlines() if os.path.exists(trace) else []
    if result.returncode != 0 or len(rows) != 4 or not rows[2].startswith("1,4,"):
        failures.append("--plant: ended with %d, trace %s:\n%s%s"
                        % (result.returncode, rows, result.stdout, result.stderr))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--tools-build", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--generator", required=True)
    args = parser.parse_args()
    if not shutil.which("arm-none-eabi-g++"):
        print("arm-none-eabi-g++ is not installed: skipped")
        return SKIPPED
    env = firmware_checks.sub_build_environment()
    build = os.path.join(args.work_dir, "build")
    built, output = firmware_checks.cross_build(PROGRAMS, build, args, env)
    if not built:
        print(output)
        return 1
    if "host check" in output and "does not run" in output:
        print("the host compiler cannot build the twins:\n" + output)
        return 1

    failures = 0
    for test, passes, patterns in CASES:
        result = subprocess.run(
            ["ctest", "--test-dir", build, "-V", "-R", "^%s$" % test],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
        # ctest -V puts the test's number in front of each line of its output.
        output = re.sub(r"^\d+: ", "", result.stdout, flags=re.M)
        passed = "100% tests passed" in output
        wrong = []
        if passed != passes:
            wrong.append("it %s" % ("failed" if passes else "passed"))
        for pattern in patterns:
            if not re.search(pattern, output, re.M):
                wrong.append("no match for %r" % pattern)
        if wrong:
            failures += 1
            print("FAIL %s: %s\n%s" % (test, "; ".join(wrong), output))
        else:
            print("ok   %s" % test)
    # The units are unpacked under TMPDIR.
    env["TMPDIR"] = os.path.join(args.work_dir, "tmp")
    os.makedirs(env["TMPDIR"], exist_ok=True)
    for failure in vmmsim_runs(args, build, env):
        failures += 1
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
