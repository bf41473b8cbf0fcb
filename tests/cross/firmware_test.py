#!/usr/bin/env python3
"""Builds the example firmware with the arm-none-eabi cross compiler, the way users build theirs.

  example  the example against this build tree of the tools: mapped sections, raw binary, image
  rebuild  a copy of the example through edits: what reruns, what fails, the version stamp, and
           the scenario test, which builds the program first
  staging  installs into a staging prefix and builds the installed example against it, and a
           program of its own with the installed skeletons
  mistakes a program of one's own with the usual mistakes, each reported at the user's file
  paths    a program in a build directory whose name a shell would read, with Make and Ninja;
           names, numbers and sources that the build cannot carry, refused at configure time
  deb      the Debian package: its control fields and its files

Ends with 77 (skipped) when the cross compiler (for paths also Ninja, for deb dpkg-deb) is not
installed.
"""

import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys

import firmware_checks
import problem_matchers
from firmware_checks import check, sub_build_environment

SKIPPED = 77
CROSS_TOOLS = ("arm-none-eabi-g++", "arm-none-eabi-objcopy", "arm-none-eabi-readelf",
               "arm-none-eabi-addr2line")
READELF = "arm-none-eabi-readelf"
EXAMPLE_VERSION = 2  # the example's VMM_VERSION
BANNER = "bindscan v0.97"
PROGRAMS = ("bindscan", "imgpack", "imginfo", "mapcheck", "vmmsim")


class Firmware:
    def __init__(self, args):
        self.args = args
        self.env = sub_build_environment()

    def run(self, command, expect_success=True):
        """Runs command; returns its exit code and its output, standard error included."""
        result = subprocess.run(command, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        if expect_success and result.returncode != 0:
            raise firmware_checks.CheckFailed(
                "%s ended with %d:\n%s" % (" ".join(command), result.returncode, result.stdout))
        return result.returncode, result.stdout

    def configure(self, source_dir, build_dir, *definitions, expect_success=True):
        command = ["cmake", "-S", source_dir, "-B", build_dir, "-G", self.args.generator]
        return self.run(command + ["-D" + d for d in definitions], expect_success)

    def build(self, build_dir, expect_success=True):
        return self.run(["cmake", "--build", build_dir, "-j", "2"], expect_success)

    def configure_against_tree(self, source_dir, build_dir, expect_success=True):
        return self.configure(source_dir, build_dir,
                              "CMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake"
                              % self.args.source_dir,
                              "VmmTools_DIR=%s" % self.args.tools_build,
                              expect_success=expect_success)


def read(path):
    with open(path) as file:
        return file.read()


def write(path, text):
    with open(path, "w") as file:
        file.write(text)


def check_example(firmware, build_dir, source_dir, version=EXAMPLE_VERSION):
    return firmware_checks.check_program(READELF, build_dir, "motor",
                                         read(source_dir + "/motor/motor.cpp"), version)


def case_example(firmware, work):
    source = firmware.args.source_dir + "/examples"
    firmware.configure_against_tree(source, work)
    _, output = firmware.build(work)
    check(BANNER in output and "Mapping files successfully created." in output,
          "bindscan's messages are not in the build output:\n" + output)
    check("processing 6 Inputs:" in output, "imgpack's messages are not in the build output")
    expected = check_example(firmware, work, source)
    check(all(expected), "the example lacks statements of a direction")
    used = set(re.findall(r"^(?:map|Map) (\w+) ", read(source + "/motor/motor.cpp"), re.M))
    check(used == set(firmware_checks.WIDTH_BITS),
          "the example leaves out type words %s" % (set(firmware_checks.WIDTH_BITS) - used))
    check_json_listing(firmware, work + "/motor.usr", work + "/motor_mapping/mapping.txt")
    # The example's scenario runs on the emulated core through ctest, after the test that builds
    # the program, where the tools have vmmsim, and is reported as not run where they have none;
    # its host check runs beside it, after the test that builds the twin.
    has_vmmsim = os.path.exists(firmware.args.tools_build + "/vmmsim/vmmsim")
    code, output = firmware.run(["ctest", "--test-dir", work, "--output-on-failure"],
                                expect_success=False)
    if has_vmmsim:
        check(code == 0 and "motor_build" in output and "motor_twin_build" in output
              and re.search(r"motor_scenario_host \.+ +Passed", output) and "speed_step" in output
              and "100% tests passed, 0 tests failed out of 7" in output,
              "the example's scenarios or the host check do not pass:\n" + output)
        # The coverage target runs the scenario again and renders its report; without lcov it
        # names the package.
        code, output = firmware.run(["cmake", "--build", work, "--target", "motor_coverage"],
                                    expect_success=False)
        report = work + "/motor_coverage"
        check(code == 0 and "Coverage report: %s/index.html" % report in output
              and os.path.exists(report + "/index.html"),
              "motor_coverage renders no report:\n" + output)
        merged = read(report + "/motor.info")
        check(all("SF:%s/motor/%s\n" % (source, name) in merged
                  for name in ("motor.cpp", "ramp.cpp")) and merged.count("SF:") == 2,
              "the merged tracefile is not of motor.cpp and ramp.cpp:\n" + merged)
        code, output = firmware.run(
            ["cmake", "-DPROGRAM=motor", "-DLCOV=", "-DGENHTML=", "-P",
             firmware.args.source_dir + "/cmake/vmm_coverage_report.cmake"], expect_success=False)
        check(code != 0 and "install Debian's package lcov" in " ".join(output.split()),
              "a missing lcov is not named:\n" + output)
    else:
        check(code == 0 and "motor_scenario" in output and "Disabled" in output,
              "the example's scenario is not added as disabled:\n" + output)


def text_from_json(document):
    """The text listing that the JSON listing of a whole, sound image stands for."""
    header = document["header"]
    lines = ["image: %s" % document["image"], "file size: %d bytes" % document["fileSize"],
             'magic: %s "%s"' % (header["magic"]["raw"], header["magic"]["text"]),
             "version word: %s = %d, VMM version %d" % (
                 header["versionWord"]["raw"], header["versionWord"]["value"],
                 header["versionWord"]["vmmVersion"])]
    for key, name in [("headerSize", "header size"), ("inputCount", "input count"),
                      ("outputCount", "output count"), ("inOutputCount", "in-/output count")]:
        lines.append("%s: %s = %d" % (name, header[key]["raw"], header[key]["value"]))
    lines.append("reserved: %s" % header["reserved"]["raw"])
    for entry in document["entries"]:
        lines.append("entry %d: %s %s index %s subindex %d width %d" % (
            entry["slot"], entry["value"][2:], entry["section"], entry["index"],
            entry["subindex"], entry["width"]))
    lines.append("fill: %d bytes from offset %d" % (document["fill"]["size"],
                                                    document["fill"]["offset"]))
    lines.append("program binary: %d bytes" % document["programBinarySize"])
    if document["mappingList"] is not None:
        lines.append("mapping list: %s" % document["mappingList"])
    lines += ["problem: %s" % problem for problem in document["problems"]]
    lines.append("problems: %d" % len(document["problems"]))
    return "".join(line + "\n" for line in lines)


def check_json_listing(firmware, image, mapping):
    """imginfo's JSON listing of the image parses and says what its text listing says."""
    imginfo = firmware.args.tools_build + "/imginfo/imginfo"
    _, text = firmware.run([imginfo, image, mapping])
    _, listed = firmware.run([imginfo, "--format", "json", image, mapping])
    try:
        document = json.loads(listed)
    except ValueError as error:
        raise firmware_checks.CheckFailed("the JSON listing does not parse: %s\n%s"
                                          % (error, listed))
    check(document["schemaVersion"] == 1, "schema version %r" % document["schemaVersion"])
    check(text_from_json(document) == text,
          "the JSON listing disagrees with the text listing:\n%s\n%s" % (listed, text))


def case_rebuild(firmware, work):
    source, build = work + "/src", work + "/build"
    shutil.copytree(firmware.args.source_dir + "/examples", source)
    program = source + "/motor/motor.cpp"
    firmware.configure_against_tree(source, build)
    firmware.build(build)

    _, output = firmware.build(build)
    check(BANNER not in output and "processing" not in output,
          "an unchanged program is scanned or packed again:\n" + output)

    write(program, read(program) + "map S08 spare as output 0x6060:00\n")
    _, output = firmware.build(build)
    check(BANNER in output, "a changed source is not scanned again")
    expected = check_example(firmware, build, source)
    check(len(expected[1]) == 6, "the new output statement is not in the program")

    skeleton = source + "/env/mapping.h.skel"
    write(skeleton, read(skeleton) + "// second revision of the skeleton\n")
    _, output = firmware.build(build)
    check(BANNER in output, "a changed skeleton is not used again")
    check("second revision" in read(build + "/motor_mapping/mapping.h"),
          "mapping.h does not come from the changed skeleton")

    text = read(program)
    line = text.count("\n") + 1
    write(program, text + "map u16 wrong as input 0x6040:00\n")
    for attempt in ("first", "second"):
        status, output = firmware.build(build, expect_success=False)
        check(status != 0, "the %s build after a faulty statement succeeds" % attempt)
        check("%s:%d:5: error: undefined type 'u16' [undefined-type]" % (program, line) in output,
              "the %s build does not show mapcheck's error:\n%s" % (attempt, output))
    write(program, text)
    firmware.build(build)
    check_example(firmware, build, source)

    # Without VMM_VERSION the image keeps the version imgpack writes; a wrong one is refused.
    lists = source + "/CMakeLists.txt"
    stamped = read(lists)
    write(lists, stamped.replace("VMM_VERSION %d" % EXAMPLE_VERSION, "VMM_VERSION 12"))
    status, output = firmware.configure(source, build, expect_success=False)
    check(status != 0 and "VMM_VERSION must be one digit" in output,
          "a two-digit VMM_VERSION is accepted:\n" + output)
    write(lists, stamped.replace("VMM_VERSION %d" % EXAMPLE_VERSION, ""))
    firmware.configure(source, build)
    firmware.build(build)
    check_example(firmware, build, source, version=1)

    # A scenario test without files is refused; one whose expectations no longer hold fails and
    # shows the cell, and one always runs the program as its source is now.
    unstamped = read(lists)
    write(lists, unstamped + "vmm_add_simulation_test(nothing PROGRAM motor)\n")
    status, output = firmware.configure(source, build, expect_success=False)
    check(status != 0 and "give STIMULUS, EXPECT or both" in output,
          "a scenario test without files is accepted:\n" + output)
    write(lists, unstamped)
    firmware.configure(source, build)
    if os.path.exists(firmware.args.tools_build + "/vmmsim/vmmsim"):
        check_scenario_builds_first(firmware, source, build)


def check_scenario_builds_first(firmware, source, build):
    """ctest runs the scenario on the program as it is now: an edit that nobody built is built
    first, and a build that fails fails the scenario with the compiler's error."""
    def ctest():
        return firmware.run(["ctest", "--test-dir", build, "--output-on-failure"],
                            expect_success=False)

    # The editor's test task takes each of vmmsim's lines, as it comes out of ctest, at its file
    # and line: an expectation's cell, a fault's source line, the description's object.
    matchers = problem_matchers.load("test")

    def check_problem(line, owner, fields):
        found = problem_matchers.match(matchers, line)
        check(len(found) == 1 and found[0][0] == owner
              and all(found[0][1].get(name) == text for name, text in fields.items()),
              "the test task's problem matchers read %r as %s" % (line, found))

    # With the drive's description an input without a DefaultValue that the stimulus leaves
    # unset in cycle 0 gets a note at its object; a run that fails shows it.
    lists = source + "/CMakeLists.txt"
    plain_lists = read(lists)
    write(lists, plain_lists.replace("  EXPECT motor/motor_expect.csv\n",
                                     "  EXPECT motor/motor_expect.csv\n  EDS drive.eds\n"))
    firmware.configure(source, build)
    expect = source + "/motor/motor_expect.csv"
    expected = read(expect)
    write(expect, expected.replace("\n4,-100,", "\n4,-99,"))
    stimulus = source + "/motor/motor_stimulus.csv"
    stimulated = read(stimulus)
    write(stimulus, stimulated.replace("\n0,0x0000,800,0,", "\n0,0x0000,800,,"))
    status, output = ctest()
    mismatch = "%s:6:3: error: cycle 4: targetTorque is -100, expected -99" % expect
    check(status != 0 and mismatch in output.splitlines(),
          "a failed expectation does not fail the test:\n" + output)
    check_problem(mismatch, "vmmsim", {"file": expect, "line": "6", "column": "3"})
    notes = [line for line in output.splitlines()
             if line.startswith(source + "/drive.eds:") and ": note: " in line]
    # Once from each test of the scenario: the emulated run and the host check.
    check(len(notes) == 2 and len(set(notes)) == 1 and "(In.actualVelocity)" in notes[0],
          "the description's note is not in the output:\n" + output)
    for line in notes:
        check_problem(line, "vmmsim-note", {"file": source + "/drive.eds", "severity": "info"})
    write(stimulus, stimulated)
    write(expect, expected)
    write(lists, plain_lists)
    firmware.configure(source, build)

    program = source + "/motor/motor.cpp"
    text = read(program)
    assignment = "  Out.targetTorque = static_cast<S16>(demand);\n"
    check(assignment in text, "the example no longer sets targetTorque as this test expects")
    write(program, text.replace(assignment, "  Out.targetTorque = static_cast<S16>(demand + 1);\n"))
    status, output = ctest()
    check(status != 0 and "%s:2:3: error: cycle 0: targetTorque is 1, expected 0" % expect
          in output, "ctest runs the ELF built before the edit:\n" + output)

    line = text[:text.index(assignment)].count("\n") + 1
    write(program, text.replace(assignment, "  Out.targetTorque = undeclared;\n"))
    status, output = ctest()
    compiler_error = "%s:%d:22: error: 'undeclared' was not declared in this scope" % (program, line)
    check(status != 0 and compiler_error in output
          and re.search(r"motor_scenario \.*\*\*\*Not Run", output),
          "a failed build does not fail the scenario with the compiler's error:\n" + output)
    check_problem(compiler_error, "arm-none-eabi-gcc", {"file": program, "line": str(line)})

    # A fault: at the line of the source that did it, without a column.
    write(program, text.replace(assignment, "  if (InOut.cycleCount == 3) "
                                "*reinterpret_cast<volatile U32*>(0x10000000) = 1;\n" + assignment))
    status, output = ctest()
    fault = re.search(r"^%s:%d: error: cycle \d+: write to 0x10000000.*$" % (re.escape(program), line),
                      output, re.M)
    check(status != 0 and fault, "a fault does not fail the test at its line:\n" + output)
    check_problem(fault.group(0), "vmmsim", {"file": program, "line": str(line), "column": None})

    write(program, text)
    status, output = ctest()
    check(status == 0 and "100% tests passed" in output,
          "the repaired program's scenario does not pass again:\n" + output)


MINI_PROGRAM = """\
// Toggles a lamp; only outputs, entered at a function of its own.
#include "mapping.h"

map U08 lamp as output 0x2500:01
map U32 toggles as output 0x2500:02

extern "C" void vmmStart() {
  Out.lamp = Out.lamp == 0 ? 1 : 0;
  ++Out.toggles;
}
"""

MINI_PROJECT = """\
cmake_minimum_required(VERSION 3.18)
project(lamp_firmware LANGUAGES CXX)
find_package(VmmTools REQUIRED)
vmm_add_program(lamp SOURCE lamp.cpp ENTRY vmmStart)
"""


def case_staging(firmware, work):
    stage = work + "/stage"
    firmware.run(["cmake", "--install", firmware.args.tools_build, "--prefix", stage])
    package = stage + "/share/cmake/VmmTools"
    examples = stage + "/share/vmm_tools/examples"
    for path in ["bin/bindscan", "bin/imgpack", "bin/imginfo", "bin/mapcheck",
                 "share/cmake/VmmTools/VmmToolsConfig.cmake",
                 "share/cmake/VmmTools/VmmToolsConfigVersion.cmake",
                 "share/cmake/VmmTools/vmm_program.cmake",
                 "share/cmake/VmmTools/vmm_program.ld.in",
                 "share/cmake/VmmTools/vmm_link.cmake",
                 "share/cmake/VmmTools/vmm_runtime.cpp",
                 "libexec/vmm_tools/sourcecopy",
                 "share/vmm_tools/examples/.vscode/tasks.json",
                 "share/cmake/VmmTools/arm_none_eabi_toolchain.cmake",
                 "share/vmm_tools/examples/CMakeLists.txt",
                 "share/vmm_tools/examples/env/mapping.h.skel",
                 "share/vmm_tools/examples/env/mapping.cpp.skel",
                 "share/vmm_tools/skeletons/mapping.h.skel",
                 "share/vmm_tools/skeletons/mapping.cpp.skel",
                 "share/vmm_tools/examples/motor/motor.cpp",
                 "share/vmm_tools/examples/drive.eds"]:
        check(os.path.isfile(stage + "/" + path), "%s is not installed" % path)
    for program in ["bin/bindscan", "bin/imgpack", "bin/imginfo", "bin/mapcheck",
                    "libexec/vmm_tools/sourcecopy"]:
        check(os.access(stage + "/" + program, os.X_OK), "%s is not executable" % program)

    toolchain = "CMAKE_TOOLCHAIN_FILE=%s/arm_none_eabi_toolchain.cmake" % package
    build = work + "/example"
    firmware.configure(examples, build, toolchain, "CMAKE_PREFIX_PATH=" + stage)
    firmware.build(build)
    found = re.search(r"^VmmTools_DIR:PATH=(.*)$", read(build + "/CMakeCache.txt"), re.M)
    check(found and os.path.realpath(found.group(1)) == os.path.realpath(package),
          "the example did not find the staged package: %s" % (found and found.group(1)))
    check_example(firmware, build, examples)

    mini, mini_build = work + "/lamp", work + "/lamp_build"
    os.makedirs(mini)
    write(mini + "/lamp.cpp", MINI_PROGRAM)
    write(mini + "/CMakeLists.txt", MINI_PROJECT)
    firmware.configure(mini, mini_build, toolchain, "CMAKE_PREFIX_PATH=" + stage)
    firmware.build(mini_build)
    firmware_checks.check_program(READELF, mini_build, "lamp", MINI_PROGRAM, 1, entry="vmmStart")


FAN_PROJECT = """\
cmake_minimum_required(VERSION 3.18)
project(fan_firmware LANGUAGES CXX)
find_package(VmmTools REQUIRED)
vmm_add_program(fan SOURCE src/fan.cpp EDS drive.eds)
"""

# The fan's drive, as far as the program maps it: a record whose temperature is read-only and
# whose fan speed is writable; a third entry that a PDO cannot carry.
FAN_EDS = """\
; Fan drive of the cross-build tests; written for them.
[FileInfo]
FileName=drive.eds

[2600]
ParameterName=Fan
ObjectType=0x9
SubNumber=4

[2600sub0]
ParameterName=Highest sub-index supported
ObjectType=0x7
DataType=0x0005
AccessType=const
DefaultValue=3
PDOMapping=0

[2600sub1]
ParameterName=Temperature
ObjectType=0x7
DataType=0x0003
AccessType=ro
PDOMapping=1

[2600sub2]
ParameterName=Fan speed
ObjectType=0x7
DataType=0x0005
AccessType=rw
PDOMapping=1

[2600sub3]
ParameterName=Fan hours
ObjectType=0x7
DataType=0x0007
AccessType=ro
PDOMapping=0
"""

# Indented as users write code, with blanks and with tabs.
FAN_PROGRAM = """\
// Runs a fan from the temperature.
#include "mapping.h"
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <vector>

map S16 temperature as input 0x2600:01
map U08 fanSpeed as output 0x2600:02

%s

int main() {
  %s
  return 0;
}
"""

NO_HEAP = "a VMM program has no heap: use fixed-size arrays or static objects"
NO_SYSTEM_CALLS = ("a VMM program has no system calls (no console, files or clock): pass values "
                   "through the mapped variables")
NO_STOP = "a VMM program cannot stop: handle the fault and return from the entry function"
NO_CONSTRUCTOR = ("needs a constructor or destructor at run time, which nothing runs; initialise "
                  "it with constants (a constexpr constructor) or from an init function that the "
                  "entry function calls")
UNPLACED = "which the layout does not place; leave out the section attribute"

# The usual mistakes, one at a time: (what, declarations, body of main, the line and the word
# where the build must point, the message there). A tab in the body indents its line with a tab.
MISTAKES = [
    ("a C++ typo on a line indented with blanks", "",
     "Out.fanSpeed = In.temperatur > 40 ? 255 : 0;", ("temperatur ", "temperatur"),
     "'struct in_type' has no member named 'temperatur'; did you mean 'temperature'?"),
    ("a C++ typo on a line indented with tabs", "",
     "if (In.temperature > 40) {\n\t\tOut.fanSpeed = In.temperatur;\n\t}",
     ("= In.temperatur;", "temperatur"),
     "'struct in_type' has no member named 'temperatur'; did you mean 'temperature'?"),
    ("malloc", "", "void* block = malloc(4);\n  Out.fanSpeed = block != nullptr;",
     ("malloc(", "malloc"), "VMM program: uses malloc; " + NO_HEAP),
    ("new", "int* last;", "last = new int(In.temperature);\n  Out.fanSpeed = static_cast<U08>(*last);",
     ("new int", "new"), "VMM program: uses operator new; " + NO_HEAP),
    ("a growing std::vector", "",
     "std::vector<int> recent;\n  recent.push_back(In.temperature);\n"
     "  Out.fanSpeed = static_cast<U08>(recent[0]);",
     ("push_back", "push_back"),
     "VMM program: uses operator new (through std::vector<int, std::allocator<int> >::push_back); "
     + NO_HEAP),
    ("assert", "", "assert(In.temperature < 1000);\n  Out.fanSpeed = 1;", ("assert(", "assert"),
     "VMM program: uses assert; a VMM program cannot stop or report a failed assertion: test the "
     "condition and handle it in the program"),
    ("printf", "", 'printf("%d", In.temperature);', ("printf(", "printf"),
     "VMM program: uses printf; " + NO_SYSTEM_CALLS),
    ("printf of a plain text, which the compiler turns into puts", "", 'printf("hot\\n");',
     ("printf(", "printf"),
     "VMM program: uses printf (compiled into a call of puts); " + NO_SYSTEM_CALLS),
    ("abort", "", "if (In.temperature > 1000) abort();", ("abort()", "abort"),
     "VMM program: uses abort; " + NO_STOP),
    ("a global object with a run-time constructor",
     "struct Filter {\n  Filter() : gain(In.temperature / 8) {}\n  int gain;\n};\nFilter filter;",
     "Out.fanSpeed = static_cast<U08>(filter.gain);", ("Filter filter;", "filter"),
     "VMM program: global 'Filter filter' " + NO_CONSTRUCTOR),
    ("a static std::vector", "static std::vector<int> history;",
     "Out.fanSpeed = static_cast<U08>(history.size());", ("history;", "history"),
     "VMM program: global 'std::vector<int> history' " + NO_CONSTRUCTOR),
    ("a function in a section of its own",
     '__attribute__((section(".fastcode"), noinline)) int fast(int x) { return x / 3; }',
     "Out.fanSpeed = static_cast<U08>(fast(In.temperature));", ('".fastcode"', '".fastcode"'),
     "VMM program: 'fast(int)' is in the section .fastcode, " + UNPLACED),
    ("a variable in .noinit", '__attribute__((section(".noinit"))) int keep;',
     "Out.fanSpeed = static_cast<U08>(++keep);", ('".noinit"', '".noinit"'),
     "VMM program: 'keep' is in the section .noinit, " + UNPLACED),
]

# Texts that say nothing to a firmware developer, from the C library's stubs and startup files.
SYSTEM_NOISE = ("sbrk", "`end'", ".stab", "__dso_handle")


def position(text, marker):
    """The line of text that holds marker[0], and the byte column of marker[1] in it."""
    lines = text.splitlines()
    number = next(n for n, line in enumerate(lines, 1) if marker[0] in line)
    return number, lines[number - 1].index(marker[1]) + 1


def problems(output):
    """The lines of a build's output that the IDE's problem matchers take, with their owners."""
    matchers = problem_matchers.load()
    found = []
    for line in output.splitlines():
        for owner, fields in problem_matchers.match(matchers, line):
            found.append((line, owner, fields))
    return found


def check_first_problem(what, output, wanted, owner, path, line):
    """The build's first problem is wanted, read by the owner's matcher at the user's file and
    line; none of the C library's noise shows."""
    found = problems(output)
    check(found, "%s leaves no problem in the IDE:\n%s" % (what, output))
    first_line, first_owner, fields = found[0]
    check(first_line == wanted,
          "%s: the first problem is\n  %s\nnot\n  %s\nin:\n%s" % (what, first_line, wanted, output))
    check(first_owner == owner and fields["file"] == path and fields["line"] == str(line),
          "%s: the problem matchers read %r as %s %s" % (what, first_line, first_owner, fields))
    noise = [text for text in SYSTEM_NOISE if text in output]
    check(not noise, "%s: the build output mentions %s:\n%s" % (what, noise, output))
    print("%s\n  %s" % (what, first_line))


def case_mistakes(firmware, work):
    """A program of one's own with the usual mistakes, one at a time: each is reported in the
    user's terms, at the user's file, line and column, as the first problem in the IDE."""
    project, build = work + "/fan", work + "/fan_build"
    program = project + "/src/fan.cpp"
    os.makedirs(project + "/src")
    write(project + "/CMakeLists.txt", FAN_PROJECT)
    write(project + "/drive.eds", FAN_EDS)
    clean = FAN_PROGRAM % ("", "Out.fanSpeed = In.temperature > 40 ? 255 : 0;")
    write(program, clean)
    firmware.configure(project, build,
                       "CMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake"
                       % firmware.args.source_dir,
                       "VmmTools_DIR=%s" % firmware.args.tools_build, "CMAKE_BUILD_TYPE=Debug")
    firmware.build(build)
    firmware_checks.check_program(READELF, build, "fan", clean, 1)
    # bindscan's build copy stays as bindscan writes it: trimmed, the statements behind "//", and
    # an empty last line. The compiler gets it with the source's indentation put back.
    copy = ["//" + line if line.startswith("map ") else line
            for line in (text.strip() for text in clean.splitlines())] + [""]
    check(read(build + "/fan_mapping/build.cpp") == "\n".join(copy) + "\n",
          "build.cpp is not the trimmed build copy that bindscan writes")
    indented = [text[:len(text) - len(text.lstrip())] + line
                for text, line in zip(clean.splitlines() + [""], copy)]
    check(read(build + "/fan_mapping/build_source.cpp") ==
          '#line 1 "%s"\n%s\n' % (program, "\n".join(indented)),
          "build_source.cpp is not the indented build copy behind a #line naming the source")

    # The debug information names the user's source, at the line of main's body.
    _, symbols = firmware.run([READELF, "-s", "-W", build + "/fan.elf"])
    main = re.search(r"^\s*\d+:\s+([0-9a-f]+)\s+\d+\s+FUNC\s+GLOBAL\s+\S+\s+\S+\s+main$",
                     symbols, re.M)
    _, where = firmware.run(["arm-none-eabi-addr2line", "-e", build + "/fan.elf",
                             "0x%x" % (int(main.group(1), 16) & ~1)])
    check(where.strip() == "%s:%d" % (program, clean.splitlines().index("int main() {") + 1),
          "addr2line places main at %s" % where.strip())

    # Link time optimisation sees no code that reads Out or writes In, the controller's part: the
    # structures and every store into them must stay, so that the run is the same as without it.
    vmmsim = firmware.args.tools_build + "/vmmsim/vmmsim"
    if os.path.exists(vmmsim):
        write(project + "/stimulus.csv", "cycle,temperature\n0,20\n1,41\n2,-5\n3,90\n")
        traces = []
        # Optimised, as a Debug build (this one) is not, with and without -flto.
        for lto in ("", " -flto"):
            write(project + "/CMakeLists.txt", FAN_PROJECT +
                  "target_compile_options(fan PRIVATE -Os%s)\n"
                  "target_link_options(fan PRIVATE -Os%s)\n" % (lto, lto))
            firmware.build(build)
            trace = "%s/trace%d.csv" % (work, len(traces))
            firmware.run([vmmsim, "--stimulus", project + "/stimulus.csv", "--trace", trace,
                          build + "/fan.elf", build + "/fan.usr"])
            traces.append(read(trace))
        check(traces[0] == traces[1] and ",255" in traces[0],
              "with -flto the program runs otherwise:\n%s\n%s" % tuple(traces))
        write(project + "/CMakeLists.txt", FAN_PROJECT)
        firmware.build(build)

    # Debug information never reaches the image: the same program without it packs the same.
    with open(build + "/fan.usr", "rb") as file:
        with_debug = file.read()
    _, sections = firmware.run([READELF, "-S", "-W", build + "/fan.elf"])
    check(".debug_info" in sections, "the program is built without debug information")
    write(project + "/CMakeLists.txt", FAN_PROJECT + "target_compile_options(fan PRIVATE -g0)\n")
    firmware.build(build)
    _, sections = firmware.run([READELF, "-S", "-W", build + "/fan.elf"])
    with open(build + "/fan.usr", "rb") as file:
        check(file.read() == with_debug and ".debug_info" not in sections,
              "the image built without debug information differs from the one built with it")
    write(project + "/CMakeLists.txt", FAN_PROJECT)

    for what, declarations, body, marker, message in MISTAKES:
        text = FAN_PROGRAM % (declarations, body)
        write(program, text)
        status, output = firmware.build(build, expect_success=False)
        check(status != 0, "%s builds" % what)
        line, column = position(text, marker)
        wanted = "%s:%d:%d: error: %s" % (program, line, column, message)
        owner = "vmm-link" if message.startswith("VMM program:") else "arm-none-eabi-gcc"
        check_first_problem(what, output, wanted, owner, program, line)
        check("build.cpp" not in output and "build_source.cpp:" not in output,
              "%s: the build names the build copy:\n%s" % (what, output))

    # A hook that nothing reachable calls costs nothing: malloc in a function never called links.
    unused = FAN_PROGRAM % ("void* spare() { return malloc(4); }",
                            "Out.fanSpeed = In.temperature > 40 ? 255 : 0;")
    write(program, unused)
    firmware.build(build)

    # The stabs of library objects are debug information like any other: placed, never loaded.
    write(project + "/CMakeLists.txt",
          FAN_PROJECT.replace("LANGUAGES CXX", "LANGUAGES CXX ASM").replace(
              "src/fan.cpp EDS", "src/fan.cpp SOURCES src/stabs.S EDS"))
    write(project + "/src/stabs.S", STABS_ASSEMBLY)
    write(program, clean)
    firmware.build(build)
    with open(build + "/fan.usr", "rb") as file:
        check(file.read() == with_debug, "an object with stabs changes the image")
    write(project + "/CMakeLists.txt", FAN_PROJECT)
    os.remove(project + "/src/stabs.S")

    check_entry_mistakes(firmware, work)
    check_refused_paths(firmware, work)
    check_mapcheck_in_build(firmware, project, build, program, clean)

    write(program, clean)
    firmware.build(build)
    firmware_checks.check_program(READELF, build, "fan", clean, 1)


# Debug information in the stabs format, as some C library objects still carry it.
STABS_ASSEMBLY = """\
    .stabs "stabs.S", 100, 0, 0, 0
"""

START_ASSEMBLY = """\
    .syntax unified
    .thumb
    .text
    .global helper
    .thumb_func
helper:
    bx lr
    .global vmm_start
    .thumb_func
vmm_start:
    bx lr
"""

ENTRY_PROJECTS = [
    # (what, CMakeLists.txt, files, the file and the text of the line the link must point at)
    ("an entry in assembly behind another function",
     "cmake_minimum_required(VERSION 3.18)\nproject(p LANGUAGES CXX ASM)\n"
     "find_package(VmmTools REQUIRED)\n"
     "vmm_add_program(p SOURCE p.cpp SOURCES start.S ENTRY vmm_start)\n",
     {"p.cpp": '#include "mapping.h"\nmap U08 lamp as output 0x2500:01\n',
      "start.S": START_ASSEMBLY},
     ("start.S", "vmm_start:"), "vmm_start"),
    ("main at -O0 without function sections, behind another function",
     "cmake_minimum_required(VERSION 3.18)\nproject(p LANGUAGES CXX)\n"
     "find_package(VmmTools REQUIRED)\nvmm_add_program(p SOURCE p.cpp)\n"
     "target_compile_options(p PRIVATE -O0 -fno-function-sections)\n",
     {"p.cpp": '#include "mapping.h"\nmap U08 lamp as output 0x2500:01\n'
               "int helper(int x) { return x + 1; }\n"
               "int main() {\n  Out.lamp = static_cast<U08>(helper(Out.lamp));\n  return 0;\n}\n"},
     ("p.cpp", "int main() {"), "main"),
]


def check_entry_mistakes(firmware, work):
    """An entry function that the layout cannot put first fails the link, naming the entry, at
    the line that defines it."""
    for number, (what, lists, files, (name, line_text), entry) in enumerate(ENTRY_PROJECTS):
        project, build = "%s/entry%d" % (work, number), "%s/entry%d_build" % (work, number)
        os.makedirs(project)
        write(project + "/CMakeLists.txt", lists)
        for file_name, text in files.items():
            write(project + "/" + file_name, text)
        firmware.configure_against_tree(project, build)
        status, output = firmware.build(build, expect_success=False)
        check(status != 0, "%s links" % what)
        path = project + "/" + name
        line = files[name].splitlines().index(line_text) + 1
        wanted = ("%s:%d:1: error: VMM program: the entry function %s is not at address 0, where "
                  "the controller starts the program; define it in a section of its own (.text.%s),"
                  " as C and C++ functions are with -ffunction-sections"
                  % (path, line, entry, entry))
        if line_text.startswith("int main"):
            wanted = wanted.replace(":%d:1:" % line, ":%d:5:" % line)
        check_first_problem(what, output, wanted, "vmm-link", path, line)


# Paths that no build rule can carry: vmm_add_program() refuses them when the project is configured.
REFUSED_PATHS = [
    ("a;b.cpp", "a semicolon (';')"),
    ("a\\b.cpp", "a backslash ('\\')"),
    ("a\nb.cpp", "a newline"),
]


def check_refused_paths(firmware, work):
    for number, (name, character) in enumerate(REFUSED_PATHS):
        project, build = "%s/path%d" % (work, number), "%s/path%d_build" % (work, number)
        os.makedirs(project)
        write(project + "/" + name, '#include "mapping.h"\nint main() { return 0; }\n')
        quoted = name.replace("\\", "\\\\").replace("\n", "\\n").replace(";", "\\;")
        write(project + "/CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.18)\nproject(p LANGUAGES CXX)\n"
              'find_package(VmmTools REQUIRED)\nvmm_add_program(p SOURCE "%s")\n' % quoted)
        status, output = firmware.configure(
            project, build, "CMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake"
            % firmware.args.source_dir, "VmmTools_DIR=%s" % firmware.args.tools_build,
            expect_success=False)
        check(status != 0 and ("holds %s, which the build cannot take" % character) in
              " ".join(output.split()),
              "a source named %r is not refused for %s:\n%s" % (name, character, output))


def statement_line(program_text, statement):
    """The line number of the statement in the program, and the column of its first word."""
    lines = program_text.splitlines()
    number = next(n for n, text in enumerate(lines, 1) if statement in text)
    return number, len(lines[number - 1]) - len(lines[number - 1].lstrip()) + 1


def check_mapcheck_in_build(firmware, project, build, program, clean):
    """mapcheck runs before bindscan: its errors fail the build at the user's line, against the
    drive's EDS; its warnings show; the cache options change what it reports."""
    matchers = problem_matchers.load()

    # A faulty statement: mapcheck's line for the source, with the column in the line as written,
    # read by the IDE's mapcheck matcher; bindscan does not run.
    bad = clean.replace("map U08 fanSpeed", "  map u16 fanSpeed")
    write(program, bad)
    status, output = firmware.build(build, expect_success=False)
    line, column = statement_line(bad, "map u16 fanSpeed")
    wanted = "%s:%d:%d: error: undefined type 'u16' [undefined-type]" % (program, line,
                                                                         column + 4)
    check(status != 0 and wanted in output.splitlines(),
          "a faulty statement does not fail the build with %r:\n%s" % (wanted, output))
    check(BANNER not in output, "bindscan runs after mapcheck found an error:\n" + output)
    found = problem_matchers.match(matchers, wanted)
    check([(owner, fields["file"], fields["line"], fields["code"]) for owner, fields in found] ==
          [("mapcheck", program, str(line), "undefined-type")],
          "the IDE's problem matchers read %r as %s" % (wanted, found))

    # Mappings that the drive does not allow: the dictionary's error, with a note at the object's
    # section in the EDS.
    eds = project + "/drive.eds"
    for original, statement, code in [
            ("map U08 fanSpeed", "map U16 fanSpeed as output 0x2600:02", "od-width-mismatch"),
            ("map S16 temperature", "map S16 temperature as output 0x2600:01",
             "od-access-mismatch"),
            ("map U08 fanSpeed", "map U08 fanSpeed as output 0x2600:04", "od-unknown-subindex")]:
        line, _ = statement_line(clean, original)
        lines = clean.splitlines(True)
        lines[line - 1] = statement + "\n"
        write(program, "".join(lines))
        status, output = firmware.build(build, expect_success=False)
        check(status != 0 and re.search(r"^%s:%d:\d+: error: .* \[%s\]$"
                                        % (re.escape(program), line, code), output, re.M),
              "%s does not fail the build with %s:\n%s" % (statement, code, output))
        check(re.search(r"^%s:\d+:1: note: " % re.escape(eds), output, re.M),
              "no note at the EDS for %s:\n%s" % (statement, output))
        # mapcheck's notes are mapcheck's problems, not the compiler's.
        notes = [(line, owner) for line, owner, _ in problems(output) if ": note: " in line]
        check(notes and all(owner == "mapcheck" for _, owner in notes),
              "the problem matchers give mapcheck's notes to %s" % notes)

    # The clean program builds against the EDS. A warning shows without failing the build, and a
    # change of the EDS alone checks the statements again without running bindscan.
    write(program, clean)
    firmware.build(build)
    hours = clean.replace("map U08 fanSpeed as output 0x2600:02",
                          "map U08 fanSpeed as output 0x2600:02\nmap U32 hours as input 0x2600:03")
    write(program, hours)
    _, output = firmware.build(build)
    line, _ = statement_line(hours, "map U32 hours")
    check(re.search(r"^%s:%d:\d+: warning: .* \[od-not-pdo-mappable\]$"
                    % (re.escape(program), line), output, re.M),
          "mapcheck's warning is not shown:\n" + output)
    _, output = firmware.build(build)
    check("warning:" not in output, "an unchanged build repeats the warning:\n" + output)
    write(eds, FAN_EDS.replace("; Fan drive", "; The fan drive"))
    _, output = firmware.build(build)
    check("od-not-pdo-mappable" in output and BANNER not in output,
          "a changed EDS is not checked again, or bindscan runs for it:\n" + output)
    write(eds, FAN_EDS.replace("DataType=0x0005\nAccessType=rw", "DataType=0x0006\nAccessType=rw"))
    status, output = firmware.build(build, expect_success=False)
    check(status != 0 and "[od-width-mismatch]" in output,
          "an EDS that no longer fits the program does not fail the build:\n" + output)
    write(eds, FAN_EDS)

    # The cache options: warnings as errors, and the msvc format.
    firmware.configure(project, build, "VMM_WARNINGS_AS_ERRORS=ON")
    status, output = firmware.build(build, expect_success=False)
    check(status != 0 and "warning:" in output,
          "VMM_WARNINGS_AS_ERRORS does not fail the build on a warning:\n" + output)
    firmware.configure(project, build, "VMM_WARNINGS_AS_ERRORS=OFF", "VMM_DIAGNOSTICS_FORMAT=msvc")
    _, output = firmware.build(build)
    check("%s(%d," % (program, line) in output and "warning od-not-pdo-mappable: " in output,
          "VMM_DIAGNOSTICS_FORMAT=msvc does not give the msvc format:\n" + output)
    status, output = firmware.configure(project, build, "VMM_DIAGNOSTICS_FORMAT=xml",
                                        expect_success=False)
    check(status != 0 and "VMM_DIAGNOSTICS_FORMAT must be gcc or msvc" in output,
          "an unknown VMM_DIAGNOSTICS_FORMAT is accepted:\n" + output)
    firmware.configure(project, build, "VMM_DIAGNOSTICS_FORMAT=gcc")


def case_deb(firmware, work):
    firmware.run(["cpack", "--config", firmware.args.tools_build + "/CPackConfig.cmake",
                  "-G", "DEB", "-B", work])
    packages = glob.glob(work + "/*.deb")
    check(len(packages) == 1, "cpack made %s" % packages)
    fields = {}
    for name in ("Package", "Version", "Depends", "Recommends", "Maintainer"):
        _, fields[name] = firmware.run(["dpkg-deb", "--field", packages[0], name])
        fields[name] = fields[name].strip()
    check(fields["Package"] == "vmm-tools", "package name %s" % fields["Package"])
    check(re.fullmatch(r"\d+\.\d+", fields["Version"]), "version %s" % fields["Version"])
    check("libc6" in fields["Depends"], "no library dependencies: %s" % fields["Depends"])
    check("boost" not in fields["Depends"], "Boost among the dependencies: %s" % fields["Depends"])
    check("gcc-arm-none-eabi" in fields["Recommends"], "the cross compiler is not recommended")
    if os.path.exists(firmware.args.tools_build + "/vmmsim/vmmsim"):
        check("gnuplot-nox" in fields["Recommends"], "gnuplot is not recommended")
        for library in ("libunicorn", "libelf", "libcsv"):
            check(library in fields["Depends"], "%s is not a dependency" % library)
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields["Maintainer"]),
          "no name and address in Maintainer: %s" % fields["Maintainer"])
    _, contents = firmware.run(["dpkg-deb", "--contents", packages[0]])
    programs = [p for p in PROGRAMS if re.search(r" \./usr/bin/%s$" % p, contents, re.M)]
    for path in ["./usr/bin/bindscan", "./usr/bin/imgpack", "./usr/bin/imginfo",
                 "./usr/share/cmake/VmmTools/VmmToolsConfig.cmake",
                 "./usr/share/cmake/VmmTools/vmm_program.cmake",
                 "./usr/share/cmake/VmmTools/vmm_link.cmake",
                 "./usr/share/cmake/VmmTools/vmm_runtime.cpp",
                 "./usr/libexec/vmm_tools/sourcecopy",
                 "./usr/share/cmake/VmmTools/arm_none_eabi_toolchain.cmake",
                 "./usr/share/vmm_tools/examples/env/mapping.h.skel",
                 "./usr/share/vmm_tools/skeletons/mapping.h.skel",
                 "./usr/share/doc/vmm-tools/copyright", "./usr/share/doc/vmm-tools/changelog.gz",
                 "./usr/share/doc/vmm-tools/README.md",
                 "./usr/share/doc/vmm-tools/docs/mapcheck-diagnostics.md",
                 "./usr/share/doc/vmm-tools/docs/vmm-programs.md"] + \
            ["./usr/share/man/man1/%s.1.gz" % program for program in programs]:
        check(re.search(r" %s$" % re.escape(path), contents, re.M), "%s is not packaged" % path)
    # Debian's machine-readable format, with our licence and the notices of what is compiled in.
    tree = work + "/tree"
    firmware.run(["dpkg-deb", "--extract", packages[0], tree])
    copyright_file = read(tree + "/usr/share/doc/vmm-tools/copyright")
    for text in ["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n",
                 "\nFiles: *\nCopyright: 2026 The VMM toolchain authors\nLicense: Expat\n",
                 "\nLicense: BSL-1.0\n Boost Software License - Version 1.0"] + \
            (["\nLicense: BSD-3-clause\n", "Niels Lohmann"] if "mapcheck" in programs else []):
        check(text in copyright_file, "the copyright file lacks %r" % text)


def has_man_pages(tools_build):
    """Whether the tools' build makes the man pages: it found scdoc when it was configured."""
    found = re.search(r"^VMM_SCDOC:FILEPATH=(.*)$", read(tools_build + "/CMakeCache.txt"), re.M)
    return bool(found) and not found.group(1).endswith("-NOTFOUND")


# A build directory with the characters that a shell or a build tool would read: backquotes and
# $(...) that would run a command, a $ that Ninja and make read, a comma that splits -Wl, options.
ODD_BUILD_NAME = "b-`touch INJECTED` $HOME $(touch INJECTED),x 'q'"

LAMP_PROJECT = MINI_PROJECT.replace("project(lamp_firmware LANGUAGES CXX)",
                                    "project(lamp_firmware LANGUAGES CXX)\nenable_testing()")


def case_paths(firmware, work):
    """The example's kind of program built in a build directory whose name a shell or a build
    tool would read, with Make and with Ninja: nothing in the name runs, the build and the link's
    explanations work; what the build cannot carry is refused at configure time, by name."""
    project = work + "/lamp"
    os.makedirs(project)
    write(project + "/CMakeLists.txt", LAMP_PROJECT)
    program = project + "/lamp.cpp"
    printing = MINI_PROGRAM.replace("#include \"mapping.h\"\n",
                                    "#include \"mapping.h\"\n#include <cstdio>\n").replace(
        "  ++Out.toggles;\n", '  ++Out.toggles;\n  printf("on\\n");\n')
    line = printing.splitlines().index('  printf("on\\n");') + 1
    for generator in ("Unix Makefiles", "Ninja"):
        build = "%s/%s %s" % (work, ODD_BUILD_NAME, generator.split()[-1])
        firmware.args.generator = generator
        write(program, MINI_PROGRAM)
        firmware.configure_against_tree(project, build)
        firmware.build(build)
        firmware_checks.check_program(READELF, build, "lamp", MINI_PROGRAM, 1, entry="vmmStart")
        # The link's explanation needs the map file, named inside the build directory.
        write(program, printing)
        status, output = firmware.build(build, expect_success=False)
        wanted = ("%s:%d:3: error: VMM program: uses printf (compiled into a call of puts); %s"
                  % (program, line, NO_SYSTEM_CALLS))
        check(status != 0 and wanted in output.splitlines(),
              "%s: the link does not explain printf in %r:\n%s" % (generator, build, output))
        injected = [os.path.join(where, name) for where, _, names in os.walk(work)
                    for name in names if name == "INJECTED"]
        check(not injected, "%s: the build ran the build directory's name: %s"
              % (generator, injected))

    # Refused when configured, one message each: a project that says what, in the directory.
    build = work + "/refused"
    refusals = [
        ("a program name with a blank", "vmm_add_program(lamp", 'vmm_add_program("my lamp"',
         "vmm_add_program(my lamp): a program's name may hold only ASCII letters, digits, '_', "
         "'.', '+' and '-', since its targets and files are named after it"),
        ("a test name with a blank", None,
         'vmm_add_simulation_test("lamp test" PROGRAM lamp EXPECT lamp.cpp)',
         "vmm_add_simulation_test(lamp test): a test's name may hold only ASCII letters, digits, "
         "'_', '.', '+' and '-'"),
        ("no cycles", None, "vmm_add_simulation_test(lamp_run PROGRAM lamp EXPECT lamp.cpp "
         "CYCLES 0)", "vmm_add_simulation_test(lamp_run): CYCLES must be from 1 to "
         "9223372036854775807, not 0"),
        ("one cycle past the most", None, "vmm_add_simulation_test(lamp_run PROGRAM lamp "
         "EXPECT lamp.cpp CYCLES 9223372036854775808)", "vmm_add_simulation_test(lamp_run): "
         "CYCLES must be from 1 to 9223372036854775807, not 9223372036854775808"),
        ("a stack that is no multiple of 8", None, "vmm_add_simulation_test(lamp_run PROGRAM "
         "lamp EXPECT lamp.cpp STACK 12)", "vmm_add_simulation_test(lamp_run): STACK must be a "
         "multiple of 8 from 8 to 268435456, not 12"),
    ]
    write(program, MINI_PROGRAM)
    for what, old, new, message in refusals:
        lists = LAMP_PROJECT.replace(old, new) if old else LAMP_PROJECT + new + "\n"
        write(project + "/CMakeLists.txt", lists)
        status, output = firmware.configure_against_tree(project, build, expect_success=False)
        check(status != 0 and message in " ".join(output.split()),
              "%s is not refused with %r:\n%s" % (what, message, output))
    write(project + "/CMakeLists.txt", LAMP_PROJECT)

    # CMake takes no '#' in a file that a rule makes.
    status, output = firmware.configure_against_tree(project, work + "/b#1", expect_success=False)
    message = ("vmm_add_program(lamp): the build directory '%s/b#1' holds a hash sign ('#'), which "
               "CMake cannot take in the name of a file that the build makes; choose another "
               "build directory" % work)
    check(status != 0 and message in " ".join(output.split()),
          "a build directory with '#' is not refused:\n" + output)

    # An in-source build whose SOURCE is its own generated copy would rewrite what it reads.
    os.makedirs(project + "/lamp_mapping")
    write(project + "/lamp_mapping/build_source.cpp", MINI_PROGRAM)
    write(project + "/CMakeLists.txt",
          LAMP_PROJECT.replace("SOURCE lamp.cpp", "SOURCE lamp_mapping/build_source.cpp"))
    status, output = firmware.configure_against_tree(project, project, expect_success=False)
    message = ("vmm_add_program(lamp): the source lamp_mapping/build_source.cpp lies in "
               "%s/lamp_mapping, where the build writes the program's generated files; name the "
               "program's own source" % project)
    check(status != 0 and message in " ".join(output.split()),
          "a source among the generated files is not refused:\n" + output)


CASES = {"example": case_example, "rebuild": case_rebuild, "staging": case_staging,
         "mistakes": case_mistakes, "paths": case_paths, "deb": case_deb}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--source-dir", required=True, help="the tools' source tree")
    parser.add_argument("--tools-build", required=True, help="the tools' build tree")
    parser.add_argument("--work-dir", required=True, help="emptied and used for the builds")
    parser.add_argument("--generator", required=True, help="CMake generator of the builds")
    args = parser.parse_args()

    needed = ["dpkg-deb"] if args.case == "deb" else CROSS_TOOLS
    if args.case == "paths":
        needed = CROSS_TOOLS + ("ninja",)
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % ", ".join(missing))
        return SKIPPED
    if args.case == "deb" and not has_man_pages(args.tools_build):
        print("skipped: the tools' build was configured without scdoc, so its package would "
              "have no man pages; install scdoc and configure %s again" % args.tools_build)
        return SKIPPED

    shutil.rmtree(args.work_dir, ignore_errors=True)
    os.makedirs(args.work_dir)
    try:
        CASES[args.case](Firmware(args), os.path.abspath(args.work_dir))
    except firmware_checks.CheckFailed as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
