#!/usr/bin/env python3
"""Renders each man page with man -l, as a user reads it: no warnings from the formatter, and
the sections every page of ours has. Ends with 77 (skipped) when man is not installed."""

import os
import shutil
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "FILES", "EXAMPLE", "SEE ALSO"]


def main():
    if shutil.which("man") is None:
        print("skipped: man is not installed")
        return 77
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    failures = []
    for page in sys.argv[1:]:
        result = subprocess.run(["man", "--warnings", "-l", page], env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        lines = result.stdout.splitlines()
        missing = [name for name in SECTIONS if name not in lines]
        name = os.path.basename(page)
        if result.returncode != 0 or result.stderr:
            failures.append("%s: man ended with %d: %s" % (name, result.returncode, result.stderr))
        elif missing:
            failures.append("%s lacks the sections %s" % (name, missing))
        elif not any(line in lines for line in ("DIAGNOSTICS", "PROBLEMS")):
            failures.append("%s does not list its messages" % name)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
