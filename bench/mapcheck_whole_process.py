#!/usr/bin/env python3
"""mapcheck against bindscan on the same 1,000,000-line source, as whole processes.

Usage: bench/mapcheck_whole_process.py BUILD_DIR [--rounds N] [--dir DIR]

The source is the example program stretched to a million lines (as in whole_process.py); the
description is the example drive's with filler objects up to 5,000 objects. mapcheck with --eds
should stay within twice bindscan's time on the same source, and its peak memory bounded by the
description, the longest line and a small record per statement. Needs hyperfine and GNU time,
like whole_process.py, whose timing rounds it uses. A benchmark, never a test.
"""

import argparse
import os
import shutil
import sys
import tempfile

from whole_process import ROOT, example_source, measure, report, write

OBJECTS = 5000


def description(objects):
    """The example drive's description, then VAR objects from 0x3000 on up to the count."""
    with open(os.path.join(ROOT, "examples", "drive.eds"), "rb") as f:
        eds = f.read()
    have = sum(1 for line in eds.splitlines()
               if line.startswith(b"[") and b"sub" not in line.lower() and
               all(c in b"0123456789ABCDEFabcdef" for c in line.strip()[1:-1]))
    filler = [b"[%04X]\r\nParameterName=Filler %d\r\nObjectType=0x7\r\nDataType=0x0007\r\n"
              b"AccessType=rw\r\nDefaultValue=0\r\nPDOMapping=1\r\n\r\n" % (0x3000 + n, n)
              for n in range(objects - have)]
    return eds + b"".join(filler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--dir", default=None)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    bindscan = os.path.join(build, "bindscan", "bindscan")
    mapcheck = os.path.join(build, "mapcheck", "mapcheck")
    work = tempfile.mkdtemp(prefix="mapcheck-bench-", dir=options.dir)
    try:
        env = os.path.join(work, "env")
        os.mkdir(env)
        for skeleton in ("mapping.h.skel", "mapping.cpp.skel"):
            shutil.copy(os.path.join(ROOT, "examples", "env", skeleton), env)
        write(os.path.join(work, "large.cpp"), example_source(1000000))
        write(os.path.join(work, "drive.eds"), description(OBJECTS))
        generator = [bindscan, "env", "large.cpp", "."]
        cases = [
            ("mapcheck --eds (%d objects), 1,000,000 lines" % OBJECTS,
             [mapcheck, "--eds", "drive.eds", "large.cpp"], generator, 2, ("time", 2.0)),
            ("mapcheck without --eds, 1,000,000 lines", [mapcheck, "large.cpp"], generator, 2,
             ("time", 2.0)),
        ]
        load = os.getloadavg()
        rows = [(measure(work, case, options.rounds), case) for case in cases]
        print("load average %.2f %.2f %.2f before" % load)
        report(rows)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
