#!/usr/bin/env python3
"""Runs the examples of the documentation against the programs and compares their output, so that
no example can go stale.

An example is a block of the README or of docs/*.md marked ```console, or a block of a man page
(man/*.1.scd) whose first line begins with "$ ". In it:
  - a line beginning with "$ " is a command, run with sh; the lines up to the next command are
    what it prints on standard output, exactly; it must print nothing on standard error;
  - "$ cat NAME" shows a file: the lines after it are written into NAME before the command runs,
    so an example shows its input the way a user would see it;
  - a line "..." in the output stands for any number of lines;
  - in a man page, a line beginning with two blanks continues the line before it (long lines
    are wrapped to fit a terminal), and @VERSION@ is the toolchain's version.
The examples of one document run in order in one directory of their own, which starts with
drive.eds (the example drive's description), motor.cpp (the example program) and skeletons/
(the default skeletons), and the programs on PATH.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile


def example_blocks(path, version):
    """The example blocks of a document, each as its list of lines, with the line it starts at."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    man_page = path.endswith(".scd")
    opener = r"^```\n" if man_page else r"^```console\n"
    blocks = []
    for match in re.finditer(opener + r"(.*?)^```$", text, re.M | re.S):
        lines = match.group(1).split("\n")[:-1]
        if man_page:
            if not lines or not lines[0].startswith("$ "):
                continue
            joined = []
            for line in lines:
                if line.startswith("  ") and joined:
                    joined[-1] += " " + line.strip()
                else:
                    joined.append(line.replace("@VERSION@", version))
            lines = joined
        blocks.append((text.count("\n", 0, match.start()) + 2, lines))
    return blocks


def steps(lines):
    """The commands of a block, each with the lines shown after it."""
    result = []
    for line in lines:
        if line.startswith("$ "):
            result.append((line[2:], []))
        elif result:
            result[-1][1].append(line)
        else:
            raise ValueError("the block does not begin with a command: %r" % line)
    return result


def matches(expected, actual):
    """Whether the actual lines are the expected ones, where "..." stands for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[i:]) for i in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def run_document(path, version, source_dir, env):
    """Runs the document's examples; returns the failures as texts."""
    failures = []
    name = os.path.relpath(path, source_dir)
    work = tempfile.mkdtemp(prefix="doc_examples_")
    try:
        shutil.copy(os.path.join(source_dir, "examples", "drive.eds"), work)
        shutil.copy(os.path.join(source_dir, "examples", "motor", "motor.cpp"), work)
        shutil.copytree(os.path.join(source_dir, "skeletons"), os.path.join(work, "skeletons"))
        for line_number, lines in example_blocks(path, version):
            for command, shown in steps(lines):
                cat = re.fullmatch(r"cat (\S+)", command)
                if cat:
                    with open(os.path.join(work, cat.group(1)), "w", encoding="utf-8") as file:
                        file.write("".join(line + "\n" for line in shown))
                result = subprocess.run(["sh", "-c", command], cwd=work, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                output = result.stdout.decode("utf-8", "backslashreplace")
                actual = output.split("\n")
                if actual[-1] == "":
                    actual.pop()
                if result.stderr or not matches(shown, actual):
                    failures.append("%s, the example at line %d: $ %s\nexpected:\n%s\nprinted:\n%s%s"
                                    % (name, line_number, command, "\n".join(shown), output,
                                       result.stderr.decode("utf-8", "backslashreplace")))
    finally:
        shutil.rmtree(work)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", default=[], metavar="NAME=PATH",
                        help="a program the examples run, by the name they call it")
    parser.add_argument("--source-dir", required=True, help="the tools' source tree")
    parser.add_argument("--version", required=True, help="the toolchain's version")
    args = parser.parse_args()

    bin_dir = tempfile.mkdtemp(prefix="doc_examples_bin_")
    try:
        for program in args.program:
            name, path = program.split("=", 1)
            os.symlink(os.path.abspath(path), os.path.join(bin_dir, name))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
                   LC_ALL="C.UTF-8")
        documents = [os.path.join(args.source_dir, "README.md")]
        documents += sorted(glob.glob(os.path.join(args.source_dir, "docs", "*.md")))
        documents += sorted(glob.glob(os.path.join(args.source_dir, "man", "*.1.scd")))
        failures = []
        examples = 0
        for document in documents:
            examples += len(example_blocks(document, args.version))
            failures += run_document(document, args.version, args.source_dir, env)
    finally:
        shutil.rmtree(bin_dir)
    for failure in failures:
        print("FAILED: " + failure)
    print("%d examples in %d documents, %d failed" % (examples, len(documents), len(failures)))
    return 1 if failures or not examples else 0


if __name__ == "__main__":
    sys.exit(main())
