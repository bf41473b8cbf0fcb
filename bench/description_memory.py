#!/usr/bin/env python3
"""Peak memory of mapcheck, imginfo and vmmsim on device descriptions of a legal size that are
built to cost memory: many keys in one section, one endless value, an endless pipe, many
sections, a fault in every object.

Usage: bench/description_memory.py BUILD_DIR [--before OTHER_BUILD_DIR] [--programs DIR]
                                   [--megabytes M] [--dir DIR]

Writes each description of about M MiB (default 16) and runs `mapcheck --eds` on a one-line
source, `imginfo --eds` on a one-entry image and, with --programs (the directory that holds
vmmsim's test program counter.elf and counter.usr, as the cross_vmmsim test builds them in
BUILD_DIR/tests/cross/vmmsim/programs), `vmmsim --eds` on that program, each under GNU time
(`/usr/bin/time -v`, Debian package `time`), and prints the peak resident memory in MB, for
BUILD_DIR and, with --before, for the other build beside it. The pipe is fed until the program
refuses it at 64 MiB. The target: a peak of at most twice the file's size and at most 64 MB for
files up to 16 MiB. A benchmark, never a test.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

MIB = 1024 * 1024
HEAD = (b"[FileInfo]\nFileName=memory.eds\n[2000]\nParameterName=Value\nDataType=0x0007\n"
        b"AccessType=rw\nPDOMapping=1\nDefaultValue=0\n")


def filled(head, line, size):
    """head, then line again and again up to about size bytes."""
    return head + line * max(0, (size - len(head)) // len(line))


def numbered(head, pattern, size):
    """head, then pattern % n for n = 1, 2, ... up to about size bytes."""
    parts = [head]
    total = len(head)
    n = 0
    while total < size:
        n += 1
        part = pattern % n
        parts.append(part)
        total += len(part)
    return b"".join(parts)


def sub_sections(size):
    """Objects of 254 subindex sections each, every section with its three keys."""
    parts = [b"[FileInfo]\nFileName=memory.eds\n"]
    total = len(parts[0])
    index = 0x2000
    while total < size and index <= 0xFFFF:
        parts.append(b"[%X]\nObjectType=0x9\nSubNumber=255\n" % index)
        for sub in range(255):
            part = b"[%Xsub%X]\nDataType=0x0007\nAccessType=rw\nPDOMapping=1\n" % (index, sub)
            parts.append(part)
            total += len(part)
        index += 1
    return b"".join(parts)


def bare_sub_sections(size):
    """Objects of 255 subindex sections each, the sections without keys."""
    parts = []
    total = 0
    index = 0x2000
    while total < size and index <= 0xFFFF:
        parts.append(b"[%X]\nObjectType=0x9\n" % index)
        for sub in range(255):
            part = b"[%Xsub%X]\n" % (index, sub)
            parts.append(part)
            total += len(part)
        index += 1
    return b"".join(parts)


def descriptions(size):
    """(name, bytes) of each description of about size bytes; bytes None for the pipe."""
    return [
        ("one section of short unused keys", filled(HEAD, b"x=1234\n", size)),
        ("one section of one used key again and again", filled(HEAD, b"DefaultValue=1\n", size)),
        ("one ParameterName of the whole size",
         HEAD.replace(b"ParameterName=Value", b"ParameterName=" + b"n" * size)),
        ("one ParameterName of 63 MiB",
         HEAD.replace(b"ParameterName=Value", b"ParameterName=" + b"n" * (63 * MIB))),
        ("other sections of distinct names", numbered(HEAD, b"[s%d]\n", size)),
        ("subindex sections with their keys", sub_sections(size)),
        ("subindex sections without keys", bare_sub_sections(size)),
        ("every object (65,536) with faults: a control byte, no DataType, no AccessType",
         b"".join(b"[%X]\n\x01\n" % index for index in range(0x10000))),
        ("an endless pipe of key lines (refused at 64 MiB)", None),
    ]


def image(value):
    """A packed image with one input entry and an empty program binary."""
    header = b"KRPX" + struct.pack("<I", 0x00000100) + struct.pack("<I", 512)
    header += struct.pack("<3I", 1, 0, 0) + bytes(8) + struct.pack("<I", value)
    return header + bytes(512 - len(header))


def peak(command, cwd, pipe):
    """Peak resident kilobytes of one run, fed the endless pipe when pipe is set."""
    timed = ["/usr/bin/time", "-f", "%M"] + command
    if not pipe:
        result = subprocess.run(timed, cwd=cwd, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, check=False)
        return int(result.stderr.decode().strip().splitlines()[-1])
    process = subprocess.Popen(timed, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    block = b"x=1234\n" * (MIB // 7)
    try:
        process.stdin.write(HEAD)
        while True:
            process.stdin.write(block)
    except (BrokenPipeError, OSError):
        pass
    try:
        process.stdin.close()
    except OSError:
        pass
    stderr = process.stderr.read()
    process.wait()
    return int(stderr.decode().strip().splitlines()[-1])


def commands(build, programs):
    """(name, command) of each program, the description as d.eds."""
    result = [("mapcheck", [os.path.join(build, "mapcheck", "mapcheck"), "--eds", "d.eds",
                            "prog.cpp"]),
              ("imginfo", [os.path.join(build, "imginfo", "imginfo"), "--eds", "d.eds",
                           "prog.usr"])]
    if programs:
        result.append(("vmmsim", [os.path.join(build, "vmmsim", "vmmsim"), "--eds", "d.eds",
                                  "counter.elf", "counter.usr"]))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--before", default=None)
    parser.add_argument("--programs", default=None)
    parser.add_argument("--megabytes", type=int, default=16)
    parser.add_argument("--dir", default=None)
    options = parser.parse_args()
    builds = [("after", os.path.abspath(options.build))]
    if options.before:
        builds.insert(0, ("before", os.path.abspath(options.before)))
    work = tempfile.mkdtemp(prefix="description-memory-", dir=options.dir)
    try:
        with open(os.path.join(work, "prog.cpp"), "wb") as f:
            f.write(b'#include "mapping.h"\nmap U32 value as input 0x2000:0\n')
        with open(os.path.join(work, "prog.usr"), "wb") as f:
            f.write(image(0x20000020))
        if options.programs:
            for name in ("counter.elf", "counter.usr"):
                shutil.copy(os.path.join(options.programs, name), work)
        names = [name for name, _ in commands(builds[0][1], options.programs)]
        print("| Description | Size | " + " | ".join(
            "%s %s" % (name, when) for name in names for when, _ in builds) + " |")
        print("|---|---|" + "---|" * (len(names) * len(builds)))
        for title, eds in descriptions(options.megabytes * MIB):
            pipe = eds is None
            path = os.path.join(work, "d.eds")
            if pipe:
                if os.path.exists(path):
                    os.remove(path)
                os.symlink("/dev/stdin", path)
            else:
                with open(path, "wb") as f:
                    f.write(eds)
            cells = {}
            for when, build in builds:
                for name, command in commands(build, options.programs):
                    cells[(name, when)] = peak(command, work, pipe) * 1024 / 1e6
            size = "pipe" if pipe else "%.1f MiB" % (len(eds) / MIB)
            print("| %s | %s | " % (title, size) + " | ".join(
                "%.1f MB" % cells[(name, when)] for name in names for when, _ in builds) + " |")
            os.remove(path)
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
