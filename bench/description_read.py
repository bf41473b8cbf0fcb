#!/usr/bin/env python3
"""Reading a large device description: mapcheck and imginfo against `wc -l` on the same file.

Usage: bench/description_read.py BUILD_DIR [--rounds N] [--megabytes M] [--dir DIR]

Writes a synthetic description of about M MB (default 60): 16,384 RECORD objects from 0x2000
on, each with as many subindex sections as it takes, every section with the keys a real file
carries (limits, flags and default values among them). Then runs `mapcheck --eds` on a one-line
source, `imginfo --eds` on a one-entry image, and `wc -l` on the description, each N times under
GNU time (Debian package `time`), and prints the median wall and CPU times, the read rates and
the peak memory against the file's size. The targets: at least 50 MB/s, and a peak of at most twice the
file's size. A benchmark, never a test.
"""

import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

OBJECTS = 0x4000
FIRST = 0x2000


def sub_section(index, sub, highest):
    if sub == 0:
        return (b"[%Xsub0]\r\nParameterName=Highest sub-index supported\r\nObjectType=0x7\r\n"
                b"DataType=0x0005\r\nAccessType=ro\r\nDefaultValue=%d\r\nPDOMapping=0\r\n\r\n"
                % (index, highest))
    return (b"[%Xsub%X]\r\nParameterName=Synthetic value %d of %04X\r\nObjectType=0x7\r\n"
            b"DataType=0x0007\r\nAccessType=rw\r\nDefaultValue=0x%08X\r\nLowLimit=0x00000000\r\n"
            b"HighLimit=0xFFFFFFFF\r\nPDOMapping=1\r\nObjFlags=0\r\n\r\n"
            % (index, sub, sub, index, sub * 16))


def description(megabytes):
    """The header, then RECORD objects with enough subindexes to reach the size."""
    target = megabytes * 1000 * 1000
    per_sub = len(sub_section(FIRST, 1, 1))
    subs = max(1, min(254, target // (OBJECTS * per_sub)))
    parts = [b"[FileInfo]\r\nFileName=synthetic.eds\r\nFileVersion=1\r\n\r\n"
             b"[DeviceInfo]\r\nVendorName=Nobody\r\nProductName=Synthetic drive\r\n\r\n"]
    for n in range(OBJECTS):
        index = FIRST + n
        parts.append(b"[%X]\r\nParameterName=Synthetic record %04X\r\nObjectType=0x9\r\n"
                     b"SubNumber=%d\r\n\r\n" % (index, index, subs + 1))
        parts.extend(sub_section(index, sub, subs) for sub in range(subs + 1))
    return b"".join(parts)


def image(value):
    """A packed image with one input entry and an empty program binary."""
    header = b"KRPX" + struct.pack("<I", 0x00000100) + struct.pack("<I", 512)
    header += struct.pack("<3I", 1, 0, 0) + bytes(8) + struct.pack("<I", value)
    return header + bytes(512 - len(header))


def timed(command, cwd):
    """Wall seconds, CPU seconds (user and system) and peak resident kilobytes of one run."""
    result = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M"] + command, cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    wall, user, system, kilobytes = result.stderr.decode().strip().splitlines()[-1].split()
    return float(wall), float(user) + float(system), int(kilobytes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--megabytes", type=int, default=60)
    parser.add_argument("--dir", default=None)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    work = tempfile.mkdtemp(prefix="description-bench-", dir=options.dir)
    try:
        eds = description(options.megabytes)
        with open(os.path.join(work, "big.eds"), "wb") as f:
            f.write(eds)
        with open(os.path.join(work, "prog.cpp"), "wb") as f:
            f.write(b"map U32 value as input 0x2000:1\n")
        with open(os.path.join(work, "prog.usr"), "wb") as f:
            f.write(image(0x20000120))
        commands = [
            ("wc -l", ["wc", "-l", "big.eds"]),
            ("mapcheck --eds", [os.path.join(build, "mapcheck", "mapcheck"), "--eds", "big.eds",
                                "prog.cpp"]),
            ("imginfo --eds", [os.path.join(build, "imginfo", "imginfo"), "--eds", "big.eds",
                               "prog.usr"]),
        ]
        size = len(eds)
        print("description: %.1f MB, load average %.1f" % (size / 1e6, os.getloadavg()[0]))
        # On a shared machine the CPU time tells the read's own cost; the wall time, the user's.
        print("| Command | Wall time | MB/s (wall) | CPU time | MB/s (CPU) | Peak memory | "
              "Peak / size |")
        print("|---|---|---|---|---|---|---|")
        for name, command in commands:
            runs = [timed(command, work) for _ in range(options.rounds)]
            wall = statistics.median(r[0] for r in runs)
            cpu = statistics.median(r[1] for r in runs)
            peak = max(r[2] for r in runs) * 1024
            print("| `%s` | %.2f s | %.0f | %.2f s | %.0f | %.1f MB | %.2f |"
                  % (name, wall, size / 1e6 / max(wall, 0.01), cpu, size / 1e6 / max(cpu, 0.01),
                     peak / 1e6, peak / size))
        print("load average afterwards %.1f" % os.getloadavg()[0])
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
