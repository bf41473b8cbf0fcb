#!/usr/bin/env python3
"""Builds the small programs of vmmsim_programs/ with the arm-none-eabi cross compiler, as users
build theirs, then runs vmmsim's table of command-line cases (vmmsim_cases.py) on them.

Ends with 77 (skipped) when the cross compiler is not installed.
"""

import argparse
import os
import shutil
import subprocess
import sys

import firmware_checks
import vmmsim_debugger

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--tools-build", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--vmmsim", required=True)
    parser.add_argument("--sanitized", action="store_true")
    args = parser.parse_args()
    if not shutil.which("arm-none-eabi-g++") or not shutil.which("arm-none-eabi-addr2line"):
        print("arm-none-eabi-g++ is not installed: skipped")
        return SKIPPED

    env = firmware_checks.sub_build_environment()
    programs = os.path.join(args.work_dir, "programs")
    built, output = firmware_checks.cross_build(os.path.join(HERE, "vmmsim_programs"), programs,
                                                args, env)
    if not built:
        print(output)
        return 1

    sys.path.insert(0, os.path.join(HERE, "plant_units"))
    import build_units
    units = os.path.join(args.work_dir, "units")
    shutil.rmtree(units, ignore_errors=True)
    build_units.build(units)
    env["VMMSIM_UNITS"] = units
    # The units are unpacked under TMPDIR: whatever a case leaves there is found below.
    unpacked = os.path.join(args.work_dir, "tmp")
    shutil.rmtree(unpacked, ignore_errors=True)
    os.makedirs(unpacked)
    env["TMPDIR"] = unpacked

    env["VMMSIM_PROGRAMS"] = programs
    env["VMMSIM_SOURCES"] = os.path.join(HERE, "vmmsim_programs")
    runner = [sys.executable, os.path.join(args.source_dir, "tests", "cli", "cli_runner.py"),
              "--program", "vmmsim=" + args.vmmsim]
    if args.sanitized:
        runner.append("--sanitized")
    code = subprocess.run(runner + [os.path.join(HERE, "vmmsim_cases.py")], env=env).returncode
    left = [name for name in os.listdir(unpacked) if name.startswith("vmm-unit-")]
    if left:
        print("unpacked units left behind in %s: %s" % (unpacked, ", ".join(sorted(left))))
        code = 1
    # The debugger's server, with the real client.
    if not shutil.which(vmmsim_debugger.GDB):
        print("%s is not installed: the debugger's cases cannot run" % vmmsim_debugger.GDB)
        return 1
    failures = vmmsim_debugger.main(os.path.abspath(args.vmmsim), programs)
    for failure in failures:
        print("FAIL debugger: " + failure)
    print("debugger: %d cases failed" % len(failures) if failures else "debugger: all cases held")
    return code or (1 if failures else 0)


if __name__ == "__main__":
    sys.exit(main())
