#!/usr/bin/env python3
"""mapcheck's verdict on the names of map statements against the cross compiler's: each name is
put into a real program, bindscan generates its header from the real skeletons, and the compiler
says whether it builds. mapcheck must report an error exactly for the names that break the build.

The names tried: every object-like macro that the generated header brings in (as the compiler
lists them), the type words, and names that look risky but compile, such as In, PACKED and
uint8_t; each as a member beside a member of every type word, and once in another structure."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

FLAGS = ["-mcpu=cortex-m4", "-mthumb", "-fno-exceptions", "-fno-rtti", "-std=gnu++17"]
COMPILER = "arm-none-eabi-g++"
TYPE_WORDS = ["UINT", "INT", "U32", "S32", "U16", "S16", "U08", "S08", "U64", "S64"]
LOOK_RISKY = ["In", "Out", "InOut", "in_type", "out_type", "PACKED", "uint8_t", "int32_t",
              "UINT8_C", "INTMAX_C", "main", "stdint"]
NAME_CODES = ("name-is-type-word", "name-is-macro", "name-is-keyword", "name-not-identifier")


def header_macros(work, skeletons):
    """The object-like macros that #include "mapping.h" adds to what the compiler predefines."""
    def defined(source):
        path = os.path.join(work, "macros.cpp")
        with open(path, "w") as f:
            f.write(source)
        out = subprocess.run([COMPILER] + FLAGS + ["-I", work, "-dM", "-E", path],
                             capture_output=True, text=True, check=True).stdout
        return {line.split()[1] for line in out.splitlines()
                if line.startswith("#define ") and "(" not in line.split()[1]}
    shutil.copy(os.path.join(skeletons, "mapping.h.skel"), os.path.join(work, "mapping.h"))
    return sorted(defined('#include "mapping.h"\n') - defined(""))


def builds(work, tools, skeletons, statements):
    """Whether a program with these statements compiles, generated header and all."""
    program = tempfile.mkdtemp(dir=work)
    with open(os.path.join(program, "p.cpp"), "w") as f:
        f.write('#include "mapping.h"\n' + "".join(s + "\n" for s in statements) +
                "int main() { return 0; }\n")
    subprocess.run([os.path.join(tools, "bindscan"), skeletons, os.path.join(program, "p.cpp"),
                    program], capture_output=True, check=True)
    return all(subprocess.run([COMPILER] + FLAGS + ["-I", program, "-fsyntax-only",
                                                    os.path.join(program, name)],
                              capture_output=True).returncode == 0
               for name in ("build.cpp", "mapping.cpp"))


def name_errors(work, tools, statements):
    path = os.path.join(work, "check.cpp")
    with open(path, "w") as f:
        f.write('#include "mapping.h"\n' + "".join(s + "\n" for s in statements))
    out = subprocess.run([os.path.join(tools, "mapcheck"), path], capture_output=True,
                         text=True).stdout
    return any(": error: " in line and line.endswith(tuple("[%s]" % c for c in NAME_CODES))
               for line in out.splitlines())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--tools-build", required=True)
    options = parser.parse_args()
    if shutil.which(COMPILER) is None:
        print("%s is not installed" % COMPILER)
        return 77
    skeletons = os.path.join(options.source_dir, "skeletons")
    tools = os.path.join(os.path.abspath(options.tools_build), "bindscan")
    mapcheck_dir = os.path.join(os.path.abspath(options.tools_build), "mapcheck")
    work = tempfile.mkdtemp(prefix="mapcheck-names-")
    try:
        # The tools live in folders of their own; give both to the helpers by one directory.
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        os.symlink(os.path.join(tools, "bindscan"), os.path.join(bin_dir, "bindscan"))
        os.symlink(os.path.join(mapcheck_dir, "mapcheck"), os.path.join(bin_dir, "mapcheck"))
        programs = []
        for name in header_macros(work, skeletons) + TYPE_WORDS + LOOK_RISKY:
            # The name as a member beside one member of each type word, and alone in another
            # structure than theirs.
            programs.append(["map U16 %s as input 0x2000:1" % name] +
                            ["map %s m%d as input 0x2001:%d" % (t, n, n)
                             for n, t in enumerate(TYPE_WORDS)])
            programs.append(["map U16 %s as input 0x2000:1" % name] +
                            ["map %s m%d as output 0x2001:%d" % (t, n, n)
                             for n, t in enumerate(TYPE_WORDS)])
        wrong = 0
        for statements in programs:
            compiled = builds(work, bin_dir, skeletons, statements)
            refused = name_errors(work, bin_dir, statements)
            if compiled == refused:
                wrong += 1
                print("FAILED: %s: the compiler %s it, mapcheck %s it" % (
                    statements[0], "builds" if compiled else "refuses",
                    "refuses" if refused else "passes"))
        print("%d of %d programs judged as the compiler judges them"
              % (len(programs) - wrong, len(programs)))
        return 1 if wrong else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
