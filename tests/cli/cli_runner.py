#!/usr/bin/env python3
"""Runs tables of command-line cases against the built programs.

Each case starts in an empty temporary directory, creates its given files, runs one or more
commands there and compares, byte for byte, each command's standard output and exit code and,
at the end, the whole directory tree against what the case expects: the given files, changed
only where the case says so. A file the case does not mention must come out untouched, and no
other file may appear.

The same tables run against any build: the native one, a sanitizer build, or the Windows build
under Wine. Expected bytes use two host conventions, applied by the runner:
  - "{/}" in arguments, expected output and expected files stands for the host's path separator;
  - output on standard output and files marked Text() are written in text mode, so on Windows
    every newline in them becomes CR LF.

A case module defines CASES, a list built with case() and run().
"""

import argparse
import importlib.util
import os
import resource
import shutil
import stat
import subprocess
import sys
import tempfile


class Text(bytes):
    """Content of a file that the program writes in text mode."""


class Dir:
    """A directory."""

    def __eq__(self, other):
        return isinstance(other, Dir)

    def __repr__(self):
        return "Dir()"


class Link:
    """A symbolic link to target."""

    def __init__(self, target):
        self.target = target

    def __eq__(self, other):
        return isinstance(other, Link) and other.target == self.target

    def __repr__(self):
        return "Link(%r)" % self.target


class HardLink:
    """A second name of the given file target (a path of the case), made after it."""

    def __init__(self, target):
        self.target = target


class Sparse:
    """A file of size bytes: head, then zeros, made without writing them (sparse where the file
    system allows). Read back only as far as head and its size, so that a file of gigabytes
    costs nothing."""

    def __init__(self, size, head=b""):
        self.size = size
        self.head = head

    def __eq__(self, other):
        return isinstance(other, Sparse) and (other.size, other.head) == (self.size, self.head)

    def __repr__(self):
        return "Sparse(%d, %r)" % (self.size, self.head[:40])


# Files above this size are read back as Sparse(size, first bytes); only Sparse files are that big.
SPARSE_THRESHOLD = 1 << 30
SPARSE_HEAD = 4096


class _Any:
    """Any regular file, whatever its content."""

    def __eq__(self, other):
        return isinstance(other, bytes)

    def __repr__(self):
        return "ANY"


ANY = _Any()


class Executable:
    """A file with execute permission: a stand-in for a program that the one under test starts."""

    def __init__(self, content):
        self.content = content


class ReadOnly:
    """A file or directory (content=Dir()) without write permission."""

    def __init__(self, content):
        self.content = content


class Unreadable:
    """A file without read permission."""

    def __init__(self, content):
        self.content = content


class Check:
    """Standard output judged by a function instead of compared byte for byte: judge(output)
    returns None when the output is right, else what is wrong. On Windows the output comes with
    its CR LF turned into newlines."""

    def __init__(self, judge):
        self.judge = judge


class Run:
    def __init__(self, args, stdout, code, output_to, memory_limit, timeout, stderr=b"",
                 path_first=None):
        self.args = list(args)
        self.path_first = path_first
        self.stdout = stdout
        self.stderr = stderr
        self.code = code
        self.output_to = output_to
        self.memory_limit = memory_limit
        self.timeout = timeout


def run(*args, stdout=b"", code=0, output_to=None, memory_limit=None, timeout=None, stderr=b"",
        path_first=None):
    """One command: the program's key, then its arguments. output_to sends its standard output to
    that file instead (stdout is then what the program's output must be: nothing); memory_limit
    caps its address space at that many bytes (cases that use it require "native"); timeout, in
    seconds, replaces the runner's. stderr is what the program must write to standard error
    (bytes, or a Check): nothing unless a case says otherwise. path_first, a directory of the
    case, comes first on PATH, so that its Executable files stand in for the programs that the
    one under test starts."""
    return Run(args, stdout, code, output_to, memory_limit, timeout, stderr, path_first)


class Case:
    def __init__(self, name, runs, given, after, requires):
        self.name = name
        self.runs = runs
        self.given = given
        self.after = after
        self.requires = requires


def case(name, *runs, given=None, after=None, requires=()):
    """A case: its commands in order, the files it starts with (path -> bytes, Dir(), Link(),
    HardLink(), Sparse(), ReadOnly(), Unreadable()), and the files that differ afterwards (path -> expected content,
    None when the path must not exist)."""
    return Case(name, list(runs), dict(given or {}), dict(after or {}), tuple(requires))


# ---------------------------------------------------------------------------------------------

class Host:
    def __init__(self, windows, sanitized=False):
        self.windows = windows
        self.sanitized = sanitized
        self.separator = b"\\" if windows else b"/"

    def expand(self, data, text):
        data = bytes(data).replace(b"{/}", self.separator)
        if text and self.windows:
            data = data.replace(b"\n", b"\r\n")
        return data

    def expand_arg(self, arg):
        if isinstance(arg, bytes):
            return self.expand(arg, False)
        return arg.replace("{/}", self.separator.decode())


def make_given(root, given):
    read_only = []
    unreadable = []
    hard_links = []
    executable = []
    for path, content in sorted(given.items()):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if isinstance(content, Executable):
            executable.append(full)
            content = content.content
        if isinstance(content, Unreadable):
            unreadable.append(full)
            content = content.content
        if isinstance(content, ReadOnly):
            read_only.append(full)
            content = content.content
        if isinstance(content, Dir):
            os.makedirs(full, exist_ok=True)
        elif isinstance(content, Link):
            os.symlink(content.target, full)
        elif isinstance(content, HardLink):
            hard_links.append((os.path.join(root, content.target), full))
        elif isinstance(content, Sparse):
            with open(full, "wb") as f:
                f.write(content.head)
                f.truncate(content.size)
        else:
            with open(full, "wb") as f:
                f.write(content)
    for target, full in hard_links:
        os.link(target, full)
    for full in executable:
        os.chmod(full, os.stat(full).st_mode | stat.S_IXUSR)
    for full in unreadable:
        os.chmod(full, os.stat(full).st_mode & ~(stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH))
    # Parents last, so that their files could still be created.
    for full in sorted(read_only, key=len, reverse=True):
        mode = os.stat(full).st_mode
        os.chmod(full, mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def snapshot(root):
    tree = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            if os.path.islink(full):
                tree[rel] = Link(os.readlink(full))
            elif os.path.isdir(full):
                tree[rel] = Dir()
            elif os.path.getsize(full) > SPARSE_THRESHOLD:
                with open(full, "rb") as f:
                    tree[rel] = Sparse(os.path.getsize(full), f.read(SPARSE_HEAD))
            else:
                with open(full, "rb") as f:
                    tree[rel] = f.read()
    return tree


def expected_tree(given, after, host):
    tree = {}
    for path, content in given.items():
        if isinstance(content, (ReadOnly, Unreadable, Executable)):
            content = content.content
        if isinstance(content, HardLink):
            content = given[content.target]
        if isinstance(content, Sparse):
            content = Sparse(content.size, content.head.ljust(SPARSE_HEAD, b"\0")[:content.size])
        tree[path] = content
        parent = os.path.dirname(path)
        while parent:
            tree.setdefault(parent, Dir())
            parent = os.path.dirname(parent)
    for path, content in after.items():
        if content is None:
            tree.pop(path, None)
        elif isinstance(content, (Dir, Link, _Any)):
            tree[path] = content
        else:
            tree[path] = host.expand(content, isinstance(content, Text))
    return tree


def describe_difference(expected, actual):
    if isinstance(expected, bytes) and isinstance(actual, bytes):
        at = next((i for i in range(min(len(expected), len(actual)))
                   if expected[i] != actual[i]), min(len(expected), len(actual)))
        lo = max(0, at - 40)
        return ("%d bytes expected, %d found; first difference at offset %d:\n"
                "      expected %r\n      actual   %r"
                % (len(expected), len(actual), at, expected[lo:at + 60], actual[lo:at + 60]))
    return "expected %r, found %r" % (expected if not isinstance(expected, bytes) else "a file",
                                      actual if not isinstance(actual, bytes) else "a file")


def unlock(root):
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames:
            full = os.path.join(dirpath, name)
            if not os.path.islink(full):
                os.chmod(full, 0o755)
        for name in filenames:
            full = os.path.join(dirpath, name)
            if not os.path.islink(full):
                os.chmod(full, os.stat(full).st_mode | stat.S_IRUSR)


def limit_memory(limit):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return apply


def run_command(command, cwd, timeout, output_to=None, memory_limit=None, env=None):
    """Runs until the program ends. Output goes to files, not pipes: Wine starts helper
    processes that inherit the program's handles and outlive it, and a pipe would only
    report its end once they are gone too."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        target = open(output_to, "wb") if output_to else out
        try:
            code = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=target,
                                  stderr=err, timeout=timeout, env=env,
                                  preexec_fn=limit_memory(memory_limit) if memory_limit else None
                                  ).returncode
        finally:
            if output_to:
                target.close()
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(command, code, out.read(), err.read())


def run_case(c, programs, wrapper, host, timeout):
    problems = []
    root = tempfile.mkdtemp(prefix="cli-")
    try:
        make_given(root, c.given)
        for number, r in enumerate(c.runs, 1):
            key, args = r.args[0], [host.expand_arg(a) for a in r.args[1:]]
            command = wrapper + [programs[key]] + args
            check = r.stdout if isinstance(r.stdout, Check) else None
            stdout = b"" if check else host.expand(r.stdout, True)
            seconds = r.timeout or timeout
            env = None
            if r.path_first:
                env = dict(os.environ, PATH=os.path.join(root, r.path_first) + os.pathsep
                           + os.environ.get("PATH", ""))
            try:
                done = run_command(command, root, seconds, r.output_to, r.memory_limit, env)
                # Under heavy load Wine now and then fails to start a program at all: no output
                # where the program always prints something. Such a run changed nothing; retry it.
                for _ in range(2):
                    if not (wrapper and (stdout or check) and not done.stdout):
                        break
                    done = run_command(command, root, seconds, r.output_to, r.memory_limit, env)
            except subprocess.TimeoutExpired:
                problems.append("run %d (%s) did not end within %d s" % (number, key, seconds))
                break
            where = "run %d (%s)" % (number, key)
            if check:
                output = done.stdout.replace(b"\r\n", b"\n") if host.windows else done.stdout
                wrong = check.judge(output)
                if wrong:
                    problems.append("%s stdout: %s" % (where, wrong))
            elif done.stdout != stdout:
                problems.append("%s stdout: %s" % (where, describe_difference(stdout, done.stdout)))
            if done.returncode != r.code:
                problems.append("%s exit code: expected %d, found %d"
                                % (where, r.code, done.returncode))
            if isinstance(r.stderr, Check):
                wrong = r.stderr.judge(done.stderr)
                if wrong:
                    problems.append("%s stderr: %s" % (where, wrong))
            elif r.stderr and not wrapper:
                if done.stderr != r.stderr:
                    problems.append("%s stderr: %s"
                                    % (where, describe_difference(r.stderr, done.stderr)))
            elif done.stderr and not wrapper:
                problems.append("%s wrote to stderr: %r" % (where, done.stderr[:200]))
            elif done.stderr and problems:
                problems.append("%s stderr of the wrapper: %r" % (where, done.stderr[:300]))
        unlock(root)
        expected = expected_tree(c.given, c.after, host)
        actual = snapshot(root)
        for path in sorted(set(expected) | set(actual)):
            if path not in actual:
                problems.append("%s: missing" % path)
            elif path not in expected:
                problems.append("%s: should not exist" % path)
            elif expected[path] != actual[path]:
                problems.append("%s: %s" % (path, describe_difference(expected[path], actual[path])))
    finally:
        unlock(root)
        shutil.rmtree(root, ignore_errors=True)
    return problems


def load_cases(path):
    # The tables import this file by name; let them share the classes of the running one.
    sys.modules.setdefault("cli_runner", sys.modules[__name__])
    name = os.path.splitext(os.path.basename(path))[0]
    module_spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(module_spec)
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    module_spec.loader.exec_module(module)
    return module.CASES


def usable(c, host, programs):
    for need in c.requires:
        if need == "posix" and host.windows:
            return False
        if need in ("windows", "windows-text") and not host.windows:
            return False
        if need == "nonroot" and hasattr(os, "geteuid") and os.geteuid() == 0:
            return False
        # An address-space limit stops a sanitizer build or Wine before the program starts.
        if need == "native" and (host.windows or host.sanitized):
            return False
    return all(r.args[0] in programs for r in c.runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", action="append", default=[], metavar="KEY=PATH",
                        help="a program the cases name by KEY")
    parser.add_argument("--wrapper", default="", help="command that runs the programs (wine)")
    parser.add_argument("--windows", action="store_true", help="expect the Windows conventions")
    parser.add_argument("--sanitized", action="store_true",
                        help="the programs are a sanitizer build: skip the cases that need the plain native build")
    parser.add_argument("--timeout", type=int, default=120, help="seconds per command")
    parser.add_argument("--filter", default="", help="run only cases whose name holds this")
    parser.add_argument("tables", nargs="+")
    options = parser.parse_args()

    programs = {key: os.path.abspath(path) for key, path in
                (p.split("=", 1) for p in options.program)}
    wrapper = options.wrapper.split() if options.wrapper else []
    host = Host(options.windows, options.sanitized)

    failed = 0
    ran = 0
    for table in options.tables:
        for c in load_cases(table):
            if options.filter not in c.name or not usable(c, host, programs):
                continue
            ran += 1
            problems = run_case(c, programs, wrapper, host, options.timeout)
            if problems:
                failed += 1
                print("FAIL %s: %s" % (os.path.basename(table), c.name))
                for problem in problems:
                    print("    " + problem)
    print("%d cases, %d failed" % (ran, failed))
    return 1 if failed or not ran else 0


if __name__ == "__main__":
    sys.exit(main())
