#!/usr/bin/env python3
"""The example's VS Code problem matchers against diagnostic lines, as data: each line is taken by
exactly the matcher it is meant for, with the file, position, severity, message and code that a
click should lead to; lines that are no diagnostic are taken by none. The test task (ctest) reads
the build's lines as the build task does, since ctest builds the program first, and vmmsim's."""

import sys

import problem_matchers

MAPCHECK = "mapcheck"
GCC = "arm-none-eabi-gcc"
LINK = "vmm-link"
VMMSIM = "vmmsim"
VMMSIM_FILE = "vmmsim-file"
VMMSIM_NOTE = "vmmsim-note"

# (line, owner or None, {field: text})
CASES = [
    ("/home/ana/fan/fan.cpp:12:5: error: undefined type 'u16'; type words are upper case: "
     "U08, S08, U16, S16, U32, S32, UINT, INT, U64, S64 [unknown-type]",
     MAPCHECK, {"file": "/home/ana/fan/fan.cpp", "line": "12", "column": "5",
                "severity": "error", "code": "unknown-type",
                "message": "undefined type 'u16'; type words are upper case: "
                           "U08, S08, U16, S16, U32, S32, UINT, INT, U64, S64"}),
    ("/home/ana/fan/fan.cpp:7:1: warning: 0x6040:0 is mapped twice [duplicate-object]",
     MAPCHECK, {"file": "/home/ana/fan/fan.cpp", "line": "7", "column": "1",
                "severity": "warning", "code": "duplicate-object",
                "message": "0x6040:0 is mapped twice"}),
    ("/home/ana/my fan/drive.eds:118:1: note: 0x6040 Controlword, UNSIGNED16, rw [od-width-mismatch]",
     MAPCHECK, {"file": "/home/ana/my fan/drive.eds", "line": "118", "column": "1",
                "severity": "note", "code": "od-width-mismatch",
                "message": "0x6040 Controlword, UNSIGNED16, rw"}),
    ("C:/Users/ana/fan/fan.cpp:3:32: error: the subindex is hex [subindex-hex]",
     MAPCHECK, {"file": "C:/Users/ana/fan/fan.cpp", "line": "3", "column": "32",
                "severity": "error", "code": "subindex-hex", "message": "the subindex is hex"}),
    ("C:\\Users\\ana\\fan\\fan.cpp:3:32: error: text follows the subindex: 'x' [trailing-text]",
     MAPCHECK, {"file": "C:\\Users\\ana\\fan\\fan.cpp", "line": "3", "column": "32",
                "severity": "error", "code": "trailing-text",
                "message": "text follows the subindex: 'x'"}),
    # A quoted word may itself hold brackets; the code is the last bracketed word.
    ("fan.cpp:4:9: error: 'a[2]' is no C++ identifier [name-not-identifier]",
     MAPCHECK, {"file": "fan.cpp", "line": "4", "column": "9", "severity": "error",
                "code": "name-not-identifier", "message": "'a[2]' is no C++ identifier"}),
    # The cross compiler: its own lines, with or without a warning option behind them.
    ("/home/ana/fan/fan.cpp:8:23: error: 'struct in_type' has no member named 'temperatur'; "
     "did you mean 'temperature'?",
     GCC, {"file": "/home/ana/fan/fan.cpp", "line": "8", "column": "23", "severity": "error",
           "message": "'struct in_type' has no member named 'temperatur'; "
                      "did you mean 'temperature'?"}),
    ("/home/ana/fan/fan.cpp:9:7: warning: unused variable 'spare' [-Wunused-variable]",
     GCC, {"file": "/home/ana/fan/fan.cpp", "line": "9", "column": "7", "severity": "warning",
           "message": "unused variable 'spare' [-Wunused-variable]"}),
    ("/home/ana/fan/fan.cpp:2:10: fatal error: rampx.h: No such file or directory",
     GCC, {"file": "/home/ana/fan/fan.cpp", "line": "2", "column": "10", "severity": "error",
           "message": "rampx.h: No such file or directory"}),
    ("/home/ana/fan/ramp.h:5:6: note: declared here",
     GCC, {"file": "/home/ana/fan/ramp.h", "line": "5", "column": "6", "severity": "note",
           "message": "declared here"}),
    # mapcheck's notes carry their finding's code, so that they stay with mapcheck.
    ("/home/ana/fan/fan.cpp:12:5: note: type words are written exactly so: did you mean 'U16'? "
     "[undefined-type]",
     MAPCHECK, {"file": "/home/ana/fan/fan.cpp", "line": "12", "column": "5", "severity": "note",
                "code": "undefined-type",
                "message": "type words are written exactly so: did you mean 'U16'?"}),
    # The link: the launcher's explanations, and the linker's own lines with a file and line.
    ("/home/ana/fan/fan.cpp:9:13: error: VMM program: uses malloc; a VMM program has no heap: "
     "use fixed-size arrays or static objects",
     LINK, {"file": "/home/ana/fan/fan.cpp", "line": "9", "column": "13", "severity": "error",
            "message": "VMM program: uses malloc; a VMM program has no heap: use fixed-size "
                       "arrays or static objects"}),
    ("/usr/lib/gcc/arm-none-eabi/12.2.1/../../../arm-none-eabi/bin/ld: /home/ana/fan/fan.cpp:14: "
     "undefined reference to `ramp(long)'",
     LINK, {"file": "/home/ana/fan/fan.cpp", "line": "14", "severity": "error",
            "message": "undefined reference to `ramp(long)'"}),
    ("C:/Arm/bin/ld.exe: C:/Users/ana/fan/fan.cpp:3: multiple definition of `gain'",
     LINK, {"file": "C:/Users/ana/fan/fan.cpp", "line": "3", "severity": "error",
            "message": "multiple definition of `gain'"}),
    # No diagnostics: build tool chatter, bindscan's own messages, the linker's summary, lines
    # without a file.
    ("/usr/lib/gcc/arm-none-eabi/12.2.1/../../../arm-none-eabi/bin/ld: VMM program: global "
     "constructors and destructors are not supported; initialise global objects with constants",
     None, {}),
    ("CMake Error at /usr/share/cmake/VmmTools/vmm_link.cmake:598 (message):", None, {}),
    ("[3/7] Building CXX object CMakeFiles/fan.dir/fan_mapping/build_source.cpp.obj", None, {}),
    ("Error: undefined type u16 in line 12.", None, {}),
    ("/home/ana/fan/fan.cpp: In function 'int main()':", None, {}),
    ("collect2: error: ld returned 1 exit status", None, {}),
]

# vmmsim's lines, which only the test task sees.
VMMSIM_CASES = [
    # An expectation that failed, and a fault in the scenario file: at a cell of the CSV file.
    ("/home/ana/fan/fan_expect.csv:6:3: error: cycle 4: targetTorque is -100, expected -99",
     VMMSIM, {"file": "/home/ana/fan/fan_expect.csv", "line": "6", "column": "3",
              "severity": "error", "message": "cycle 4: targetTorque is -100, expected -99"}),
    ("C:/Users/ana/fan/fan_stimulus.csv:3:9: error: '12x' is not a number",
     VMMSIM, {"file": "C:/Users/ana/fan/fan_stimulus.csv", "line": "3", "column": "9",
              "severity": "error", "message": "'12x' is not a number"}),
    ("/home/ana/fan/fan_expect.csv:14:1: error: cycle 20 is not reached: the run ends after "
     "cycle 12 (--cycles 13)",
     VMMSIM, {"file": "/home/ana/fan/fan_expect.csv", "line": "14", "column": "1",
              "severity": "error",
              "message": "cycle 20 is not reached: the run ends after cycle 12 (--cycles 13)"}),
    # A fault: at the source line, without a column, or at the program when no line is known.
    ("/home/ana/my fan/fan.cpp:21: error: cycle 2: write to 0x0, into code or constant data; at "
     "0x2a in main",
     VMMSIM, {"file": "/home/ana/my fan/fan.cpp", "line": "21", "severity": "error",
              "message": "cycle 2: write to 0x0, into code or constant data; at 0x2a in main"}),
    ("/home/ana/fan/build/fan.elf: error: cycle 0: undefined instruction; at 0x1fe",
     VMMSIM_FILE, {"file": "/home/ana/fan/build/fan.elf", "severity": "error",
                   "message": "cycle 0: undefined instruction; at 0x1fe"}),
    # Starting values from the drive's description.
    ("/home/ana/fan/drive.eds:394: note: 0x606C:00 (In.actualVelocity) has no DefaultValue: "
     "it starts from 0",
     VMMSIM_NOTE, {"file": "/home/ana/fan/drive.eds", "line": "394", "severity": "info",
                   "message": "0x606C:00 (In.actualVelocity) has no DefaultValue: it starts "
                              "from 0"}),
    ("/home/ana/fan/drive.eds:77: error: DefaultValue 0x1ZZ of 0x6040:00 (In.control) is not a "
     "number",
     VMMSIM, {"file": "/home/ana/fan/drive.eds", "line": "77", "severity": "error",
              "message": "DefaultValue 0x1ZZ of 0x6040:00 (In.control) is not a number"}),
    ("/home/ana/fan/drive.eds: warning: 0x2500:01 (Out.lamp) is not in the description: it "
     "starts from 0",
     VMMSIM_FILE, {"file": "/home/ana/fan/drive.eds", "severity": "warning",
                   "message": "0x2500:01 (Out.lamp) is not in the description: it starts from 0"}),
    ("/home/ana/fan/fan_stimulus.csv: error: the file cannot be read",
     VMMSIM_FILE, {"file": "/home/ana/fan/fan_stimulus.csv", "severity": "error",
                   "message": "the file cannot be read"}),
    # vmmsim's own lines and its summary name no file.
    ("vmmsim: error: out of memory", None, {}),
    ("checks: 92 held, 1 failed", None, {}),
    ("1/2 Test #1: fan_build ........................   Passed    0.05 sec", None, {}),
]


def check_lines(matchers, cases):
    failures = 0
    for line, owner, fields in cases:
        found = problem_matchers.match(matchers, line)
        expected = [(owner, fields)] if owner else []
        if found != expected:
            failures += 1
            print("FAILED: %s\n  expected %s\n  found    %s" % (line, expected, found))
    return failures


def main():
    failures = check_lines(problem_matchers.load("build"), CASES)
    failures += check_lines(problem_matchers.load("test"), CASES + VMMSIM_CASES)
    total = 2 * len(CASES) + len(VMMSIM_CASES)
    print("%d of %d lines read as expected" % (total - failures, total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
