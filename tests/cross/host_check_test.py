#!/usr/bin/env python3
"""Builds the programs of host_check_programs/ with the cross compiler and their sanitized host
builds, runs their scenarios with ctest, and checks what each HOST_CHECK test says.

Ends with 77 (skipped) when the cross compiler is not installed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "host_check_programs")


def marked(name, marker):
    """FILE:LINE of the line of NAME.cpp that carries "// fault: MARKER"."""
    path = os.path.join(PROGRAMS, name + ".cpp")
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
    ("motor_host", True, [r"^checks: 92 held$"]),
]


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
    env = dict(os.environ)
    for name in ("CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "MAKEFLAGS"):
        env.pop(name, None)
    build = os.path.join(args.work_dir, "build")
    shutil.rmtree(build, ignore_errors=True)
    for command in (
            ["cmake", "-S", PROGRAMS, "-B", build, "-G", args.generator,
             "-DCMAKE_BUILD_TYPE=MinSizeRel",
             "-DCMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake" % args.source_dir,
             "-DVmmTools_DIR=%s" % args.tools_build],
            ["cmake", "--build", build, "-j", "2"]):
        result = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=600)
        if result.returncode != 0:
            print("%s ended with %d:\n%s" % (" ".join(command), result.returncode, result.stdout))
            return 1
        if "host check" in result.stdout and "does not run" in result.stdout:
            print("the host compiler cannot build the twins:\n" + result.stdout)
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
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
