#!/usr/bin/env python3
"""Peak memory of bindscan's scan on sources of many long lines and of a few very long ones.

Usage: bench/scan_memory.py PATH_TO_BINDSCAN
Needs GNU time (/usr/bin/time, Debian package "time"). Writes its sources into a temporary
directory and prints, for each, the file size, bindscan's maximum resident set size and the time.
"""

import os
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20


def gap(width):
    return ((" \t \v  \f \r" * (width // 8 + 1))[:width]).encode()


def wide_statement(length):
    """The statement with four gaps of mixed white space, each a quarter of the length."""
    g = gap((length - 30) // 4)
    return b"map U16" + g + b"speed" + g + b"as" + g + b"input" + g + b"0x6040:00\n"


def no_as(length):
    """The statement's shape without a usable "as": the whole line is searched."""
    piece = b"a aS\t0x60:1 AS\v: map  0x \f12 asa\r:0x xas "
    return b"map U16 speed " + (piece * (length // len(piece) + 1))[:length - 24] + b" 0x6040:00\n"


ORDINARY = b"int main() { for (int i = 0; i < 16; ++i) tick(i); }\n"

SOURCES = [
    ("ordinary code", ORDINARY, 64 * MIB),
    ("1 KiB wide-gap statements", wide_statement(1024), 64 * MIB),
    ("1 KiB lines without a usable as", no_as(1024), 64 * MIB),
    ("one 16 MiB wide-gap statement", wide_statement(16 * MIB), 16 * MIB),
    ("four 16 MiB wide-gap statements", wide_statement(16 * MIB), 64 * MIB),
]


def main():
    bindscan = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as root:
        os.mkdir(os.path.join(root, "env"))
        for skeleton in ("mapping.h.skel", "mapping.cpp.skel"):
            with open(os.path.join(root, "env", skeleton), "wb") as f:
                f.write(b"/*CONTENT*/\n")
        for name, line, size in SOURCES:
            with open(os.path.join(root, "prog.cpp"), "wb") as f:
                for _ in range(max(1, size // len(line))):
                    f.write(line)
            started = time.monotonic()
            done = subprocess.run(["/usr/bin/time", "-f", "%M", bindscan, "env", "prog.cpp", "."],
                                  cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            seconds = time.monotonic() - started
            kib = int(done.stderr.split()[-1])
            print("%-34s %6.1f MiB source  %6.1f MiB max RSS  %5.2f s"
                  % (name, os.path.getsize(os.path.join(root, "prog.cpp")) / MIB, kib / 1024,
                     seconds))


if __name__ == "__main__":
    main()
