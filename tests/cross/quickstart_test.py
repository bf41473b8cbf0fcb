#!/usr/bin/env python3
"""Runs the README's quick start as a new user pastes it, so that it cannot go stale.

Takes the shell blocks of the section "Quick start", sets PREFIX (and HOME, where the first
program goes) to directories below the work directory, and runs them in a copy of the sources.
Then checks what the section says the last command shows. Then makes the Debian package and
uninstalls, with the commands of the section "Install, package and uninstall": the package must
not spoil the list of what went into PREFIX. Ends with 77 (skipped) when the cross compiler is
not installed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77
CROSS_TOOLS = ("arm-none-eabi-g++", "arm-none-eabi-objcopy")


def shell_blocks(readme, title):
    """The shell blocks of the README's section title, in order, as one script."""
    section = re.search(r"^## %s\n(.*?)^## " % re.escape(title), readme, re.M | re.S)
    if not section:
        raise ValueError("the README has no section '%s'" % title)
    return "".join(re.findall(r"^```sh\n(.*?)^```$", section.group(1), re.M | re.S))


def quick_start_script(readme):
    """The quick start; fails unless it sets PREFIX once."""
    script = shell_blocks(readme, "Quick start")
    if len(re.findall(r"^PREFIX=", script, re.M)) != 1:
        raise ValueError("the quick start does not set PREFIX exactly once:\n" + script)
    return script


def copy_sources(source_dir, target):
    """The sources as a fresh clone has them: no build trees, no version control."""
    def ignored(directory, names):
        if os.path.samefile(directory, source_dir):
            return [n for n in names if n.startswith("build") or n == ".git"]
        return [n for n in names if n == "__pycache__"]
    shutil.copytree(source_dir, target, ignore=ignored, symlinks=True)


def run_shell(script, directory, env):
    """Runs script with sh, stopping at the first failing command; output and errors together."""
    return subprocess.run(["sh", "-e", "-x", "-c", script], cwd=directory, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def check_lamp(lamp, prefix, env):
    """The quick start's program is optimised as MinSizeRel builds it, has debug information that
    names its source, and the tools stay on PATH for the next shell. None, or what is wrong."""
    with open(lamp + "/build/lamp.usr", "rb") as file:
        image = file.read()
    sections = subprocess.run(["arm-none-eabi-readelf", "-S", "-W", lamp + "/build/lamp.elf"],
                              capture_output=True, text=True).stdout
    if ".debug_info" not in sections:
        return "build/lamp.elf has no debug information"
    symbols = subprocess.run(["arm-none-eabi-readelf", "-s", "-W", lamp + "/build/lamp.elf"],
                             capture_output=True, text=True).stdout
    main = re.search(r"^\s*\d+:\s+([0-9a-f]+)\s+\d+\s+FUNC\s+GLOBAL\s+\S+\s+\S+\s+main$", symbols,
                     re.M)
    where = subprocess.run(["arm-none-eabi-addr2line", "-e", lamp + "/build/lamp.elf",
                            "0x%x" % (int(main.group(1), 16) & ~1)],
                           capture_output=True, text=True).stdout.strip()
    if not where.startswith(lamp + "/lamp.cpp:"):
        return "addr2line places main at %s" % where
    result = subprocess.run(
        ["sh", "-e", "-c", 'cmake -S . -B build-msr -DCMAKE_BUILD_TYPE=MinSizeRel '
         '-DCMAKE_PREFIX_PATH="$1" '
         '-DCMAKE_TOOLCHAIN_FILE="$1/share/cmake/VmmTools/arm_none_eabi_toolchain.cmake" && '
         'cmake --build build-msr', "sh", prefix],
        cwd=lamp, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        return "the MinSizeRel build failed:\n" + result.stdout
    with open(lamp + "/build-msr/lamp.usr", "rb") as file:
        if file.read() != image:
            return "the image without a build type differs from the MinSizeRel one"
    shell = subprocess.run(["sh", "-c", ". ~/.profile && command -v imginfo"], env=env,
                           capture_output=True, text=True).stdout.strip()
    if shell != prefix + "/bin/imginfo":
        return "the next shell does not find imginfo on PATH (%r)" % shell
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source-dir", required=True, help="the tools' source tree")
    parser.add_argument("--work-dir", required=True, help="emptied and used for the run")
    args = parser.parse_args()

    missing = [tool for tool in CROSS_TOOLS if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        return SKIPPED

    with open(os.path.join(args.source_dir, "README.md")) as file:
        readme = file.read()
    try:
        script = quick_start_script(readme)
        # Packing, then uninstalling what cmake --install put into PREFIX.
        install = shell_blocks(readme, "Install, package and uninstall").splitlines()
        package_and_uninstall = [line for line in install
                                 if line.startswith(("(cd build-tools && cpack)", "xargs rm"))]
        if len(package_and_uninstall) != 2:
            raise ValueError("no cpack and uninstall command in: %s" % install)
    except ValueError as error:
        print("FAILED: %s" % error)
        return 1

    work = os.path.abspath(args.work_dir)
    shutil.rmtree(work, ignore_errors=True)
    sources, prefix, home = work + "/src", work + "/prefix", work + "/home"
    copy_sources(os.path.abspath(args.source_dir), sources)
    os.makedirs(home)
    script = re.sub(r"^PREFIX=.*$", "PREFIX='%s'" % prefix, script, flags=re.M)

    # The host build's compiler settings are not the user's.
    env = {k: v for k, v in os.environ.items()
           if k not in ("CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "MAKEFLAGS")}
    env["HOME"] = home
    result = run_shell(script, sources, env)
    if result.returncode != 0:
        print(result.stdout)
        print("FAILED: the quick start ended with %d" % result.returncode)
        return 1

    # What the section says the image listing, the scenario test and the watched trace show.
    expected = ["entry 0: 24010110 Outputs", "entry 1: 24010320 Outputs", "VMM version 2",
                "problems: 0", "100% tests passed, 0 tests failed out of 2",
                "cycle,lamp,switches,blinks\n", "\n3,0,4,2\n"]
    absent = [text for text in expected if text not in result.stdout]
    installed = [path for path in ("bin/bindscan", "bin/imgpack", "bin/imginfo", "bin/mapcheck",
                                 "bin/vmmsim")
                 if not os.access(os.path.join(prefix, path), os.X_OK)]
    if absent or installed:
        print(result.stdout)
        print("FAILED: the output lacks %s; not installed: %s" % (absent, installed))
        return 1

    failure = check_lamp(home + "/lamp", prefix, env)
    if failure:
        print(result.stdout)
        print("FAILED: %s" % failure)
        return 1

    package, uninstall = package_and_uninstall
    result = run_shell(package, sources, env)
    with open(sources + "/build-tools/install_manifest.txt") as file:
        outside = [path for path in file.read().split() if not path.startswith(prefix + "/")]
    if result.returncode != 0 or outside:
        print(result.stdout)
        # Uninstalling now would remove files outside the prefix.
        print("FAILED: cpack ended with %d; the install manifest names %s"
              % (result.returncode, outside[:5]))
        return 1
    result = run_shell(uninstall, sources, env)
    left = [os.path.join(directory, name) for directory, _, names in os.walk(prefix)
            for name in names]
    if result.returncode != 0 or left:
        print(result.stdout)
        print("FAILED: uninstalling ended with %d and left %s" % (result.returncode, left))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
