#!/usr/bin/env python3
"""The example's VS Code problem matchers against diagnostic lines, as data: each line is taken by
exactly the matcher it is meant for, with the file, position, severity, message and code that a
click should lead to; lines that are no diagnostic are taken by none."""

import sys

import problem_matchers

MAPCHECK = "mapcheck"
GCC = "arm-none-eabi-gcc"
LINK = "vmm-link"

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


def main():
    matchers = problem_matchers.load()
    failures = 0
    for line, owner, fields in CASES:
        found = problem_matchers.match(matchers, line)
        expected = [(owner, fields)] if owner else []
        if found != expected:
            failures += 1
            print("FAILED: %s\n  expected %s\n  found    %s" % (line, expected, found))
    print("%d of %d lines read as expected" % (len(CASES) - failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
