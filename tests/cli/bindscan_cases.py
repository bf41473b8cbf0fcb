"""bindscan's generator mode and command line, as a user sees them."""

from cli_runner import ANY, Dir, Link, Text, case, run
from fixtures import (ABORT, BANNER, CPP_SKEL, EMPTY_CPP, EMPTY_H, EMPTY_LIST, H_SKEL, SKELETONS,
                      SUCCESS, faulty, generate, generated, statements)

USAGE = (BANNER + b"- Creates mapping files from definitions in a c++ sourcefile.\n"
         b"- Sets the version of the VMM in a .usr file.\n"
         b"\nUsage:\n"
         b"\tbindscan <pathToKorvexLite> <pathToSourcefile> <pathToSourcefileDirectory>\n"
         b"\tbindscan <pathToUsrfile> <versionDigit>\n")


CASES = []

# --- command line ---------------------------------------------------------------------------
for args in [(), ("a",), ("a", "b", "c", "d"), ("a", "b", "c", "d", "e")]:
    CASES.append(case("usage with %d arguments" % len(args), run("bindscan", *args, stdout=USAGE,
                                                                   code=1)))

# --- the worked example of the declaration files and the mapping list -------------------------
WORKED_SOURCE = (b"#include \"mapping.h\"\n"
                 b"map U16 speed as input 0x6040:00\n"
                 b"\n"
                 b"  int main() {\n"
                 b"map S32 position as input 0x607A:0\n"
                 b"    return 0;   \n"
                 b"map U08 mode as output 0x2400:1\n"
                 b"}\n")
WORKED_BUILD = (b"#include \"mapping.h\"\n"
                b"//map U16 speed as input 0x6040:00\n"
                b"\n"
                b"int main() {\n"
                b"//map S32 position as input 0x607A:0\n"
                b"return 0;\n"
                b"//map U08 mode as output 0x2400:1\n"
                b"}\n"
                b"\n")
WORKED_H = Text(b"// Mapped variables\n"
                b"typedef PACKED(struct{\nU16 speed;\nS32 position;\n}) in_type;\n"
                b"extern in_type In;\n\n"
                b"typedef PACKED(struct{\nU08 mode;\n}) out_type;\nextern out_type Out;\n\n"
                b"\n// End of mapped variables\n\n")
WORKED_CPP = Text(b"// Placement of the mapped variables\n"
                  b"in_type __attribute__((section(\".inputs\"))) In;\n"
                  b"out_type __attribute__((section(\".outputs\"))) Out;\n\n")
CASES.append(generate("worked example: three statements, two directions",
    WORKED_SOURCE, SUCCESS, 0,
    generated(WORKED_BUILD, WORKED_H, WORKED_CPP, b"in;$60400010;$607A0020;out;$24000108;inout;")))

CASES.append(generate("worked example with an in-/output statement",
    b"map U16 speed as input 0x6040:00\nmap S32 position as input 0x607A:0\n"
    b"map U08 mode as output 0x2400:1\nmap U32 counter as inout 0x2400:2",
    SUCCESS, 0, generated(
        b"//map U16 speed as input 0x6040:00\n//map S32 position as input 0x607A:0\n"
        b"//map U08 mode as output 0x2400:1\n//map U32 counter as inout 0x2400:2\n",
        Text(WORKED_H.replace(b"\n\n// End", b"\ntypedef PACKED(struct{\nU32 counter;\n"
                                                 b"}) inOut_type;\nextern inOut_type InOut;\n\n"
                                                 b"\n// End")),
        Text(b"// Placement of the mapped variables\n"
             b"in_type __attribute__((section(\".inputs\"))) In;\n"
             b"out_type __attribute__((section(\".outputs\"))) Out;\n"
             b"inOut_type __attribute__((section(\".inoutputs\"))) InOut;\n"),
        b"in;$60400010;$607A0020;out;$24000108;inout;$24000220;")))

CASES.append(generate("mapping list: four statements, interleaved directions",
    b"map U16 speed as input 0x6040:00\nmap S32 position as Output 0x607A:0\n"
    b"map U08 flags as inout 0x2400:10\nmap U64 counter as Input 0x2401:254",
    SUCCESS, 0, {"mapping.txt": b"in;$60400010;$2401fe40;out;$607A0020;inout;$24000a08;",
                 "build.cpp": Text(b"//map U16 speed as input 0x6040:00\n"
                                   b"//map S32 position as Output 0x607A:0\n"
                                   b"//map U08 flags as inout 0x2400:10\n"
                                   b"//map U64 counter as Input 0x2401:254\n"),
                 "mapping.h": Text(b"// Mapped variables\n"
                                   b"typedef PACKED(struct{\nU16 speed;\nU64 counter;\n"
                                   b"}) in_type;\nextern in_type In;\n\n"
                                   b"typedef PACKED(struct{\nS32 position;\n}) out_type;\n"
                                   b"extern out_type Out;\n\n"
                                   b"typedef PACKED(struct{\nU08 flags;\n}) inOut_type;\n"
                                   b"extern inOut_type InOut;\n\n"
                                   b"\n// End of mapped variables\n\n"),
                 "mapping.cpp": Text(b"// Placement of the mapped variables\n"
                                     b"in_type __attribute__((section(\".inputs\"))) In;\n"
                                     b"out_type __attribute__((section(\".outputs\"))) Out;\n"
                                     b"inOut_type __attribute__((section(\".inoutputs\"))) "
                                     b"InOut;\n")}))

# --- lines of the source and the build copy ----------------------------------------------------
for name, source, build in [
    ("empty source: one empty line", b"", b"\n"),
    ("last line without newline", b"int a;\nint b;", b"int a;\nint b;\n"),
    ("last line with newline gives one more empty line", b"int a;\n", b"int a;\n\n"),
    ("indentation and trailing white space vanish", b"  int a;  \n\t\x0b\x0c \nb\t\n",
     b"int a;\n\nb\n\n"),
    ("CR LF line ends read like bare newlines", b"int a;\r\n  int b; \r\n", b"int a;\nint b;\n\n"),
    ("a carriage return inside a line stays", b"a\rb\n", b"a\rb\n\n"),
    ("NUL and high bytes pass through", b"x\x00y \xa0\xff\n", b"x\x00y \xa0\xff\n\n"),
    ("other capitalisations of map are ordinary code", b"MAP U16 a as input 0x6040:00\nmAp\n",
     b"MAP U16 a as input 0x6040:00\nmAp\n\n"),
    ("an indented statement is a candidate", b"  map U16 speed as input 0x6040:00",
     b"//map U16 speed as input 0x6040:00\n"),
]:
    mapping = EMPTY_LIST
    h, cpp = EMPTY_H, EMPTY_CPP
    if b"//map" in build:
        mapping = b"in;$60400010;out;inout;"
        h = Text(b"// Mapped variables\ntypedef PACKED(struct{\nU16 speed;\n}) in_type;\n"
                 b"extern in_type In;\n\n\n// End of mapped variables\n\n")
        cpp = Text(b"// Placement of the mapped variables\n"
                   b"in_type __attribute__((section(\".inputs\"))) In;\n\n")
    CASES.append(generate(name, source, SUCCESS, 0, generated(build, h, cpp, mapping)))

# --- how the statement pattern splits a line ---------------------------------------------------
for name, line, messages in [
    ("split: plain input", b"map U16 speed as input 0x6040:00", b""),
    ("split: Map and Output", b"Map S32 position as Output 0x607A:0", b""),
    ("split: empty subindex", b"map U08 flags as inout 0x2400:", b""),
    ("split: two words of type", b"map unsigned int count as input 0x6040:00",
     b"Error: undefined type unsigned int in line 1.\n"),
    ("split: two blanks after the type", b"map U16  speed as input 0x6040:00",
     b"Error: undefined type U16  in line 1.\n"),
    ("split: two blanks before as", b"map U16 speed  as input 0x6040:00",
     b"Error: undefined type U16 speed in line 1.\n"),
    ("split: two blanks after as", b"map U16 speed as  input 0x6040:00", b""),
    ("split: two blanks before 0x", b"map U16 speed as input  0x6040:00",
     b"Error: undefined direction input  in line 1.\n"),
    ("split: a second address", b"map U16 speed as input 0x6040:00 0x6041:00",
     b"Error: undefined direction input 0x6040:00 in line 1.\n"),
    ("split: tabs", b"map\tU16\tspeed\tas\tinput\t0x6040:01", b""),
    ("lowercase type word", b"map u16 speed as input 0x6040:00",
     b"Error: undefined type u16 in line 1.\n"),
    ("upper-case direction", b"map U16 speed as INPUT 0x6040:00",
     b"Error: undefined direction INPUT in line 1.\n"),
    ("index of five digits", b"map U16 speed as input 0x60400:00",
     b"Error: index 60400 in line 1 is not 4 digits long.\n"),
    ("empty index", b"map U16 speed as input 0x:5",
     b"Error: index  in line 1 is not 4 digits long.\n"),
    ("subindex 255", b"map U16 speed as input 0x6040:255",
     b"Error: subindex 255 in line 1 is not between 0 and 254.\n"),
    ("subindex beyond 32 bits", b"map U16 speed as input 0x6040:99999999999999999999",
     b"Error: subindex 99999999999999999999 in line 1 is not between 0 and 254.\n"),
    ("three faults in order", b"map X speed as input 0x604:300",
     b"Error: undefined type X in line 1.\nError: index 604 in line 1 is not 4 digits long.\n"
     b"Error: subindex 300 in line 1 is not between 0 and 254.\n"),
]:
    if messages:
        CASES.append(faulty(name, line, messages, b"//" + line + b"\n"))
    else:
        # The declaration files are pinned down by the worked examples; here the split matters.
        CASES.append(generate(name, line, SUCCESS, 0, {
            "build.cpp": Text(b"//" + line + b"\n"), "mapping.h": ANY, "mapping.cpp": ANY,
            "mapping.txt": ANY}))

for name, line in [
    ("wrong syntax: upper-case AS", b"map U16 speed AS input 0x6040:00"),
    ("wrong syntax: upper-case X", b"map U16 speed as input 0X6040:00"),
    ("wrong syntax: letter in subindex", b"map U16 speed as input 0x6040:1a"),
    ("wrong syntax: negative subindex", b"map U16 speed as input 0x6040:-1"),
    ("wrong syntax: no name", b"map U16 as input 0x6040:00"),
    ("wrong syntax: no subindex", b"map U16 speed as input 0x6040"),
    ("wrong syntax: an assignment", b"mapping = 1;"),
    ("wrong syntax: map alone", b"map"),
    ("wrong syntax: Map alone", b"Map"),
]:
    CASES.append(faulty(name, b"int a;\n" + line + b"\n",
                        b"Error: wrong syntax in line 2.\n", b"int a;\n\n"))

# --- values of accepted statements ---------------------------------------------------------------
for name, line, token in [
    ("index letters keep their case: lower", b"map U16 a as input 0x607a:0", b"$607a0010"),
    ("index letters keep their case: upper", b"map U16 a as input 0x607A:0", b"$607A0010"),
    ("subindex 10 is 0a", b"map U16 a as input 0x6040:10", b"$60400a10"),
    ("subindex 254 is fe", b"map U16 a as input 0x6040:254", b"$6040fe10"),
    ("leading zeros in the subindex", b"map U16 a as input 0x6040:0000000000012", b"$60400c10"),
    ("top bit of the value", b"map U08 a as input 0xA000:1", b"$A0000108"),
]:
    CASES.append(generate(name, line, SUCCESS, 0, {"build.cpp": Text(b"//" + line + b"\n"),
               "mapping.h": Text(b"// Mapped variables\ntypedef PACKED(struct{\n" +
                                 line.split()[1] + b" a;\n}) in_type;\nextern in_type In;\n\n"
                                 b"\n// End of mapped variables\n\n"),
               "mapping.cpp": Text(b"// Placement of the mapped variables\n"
                                   b"in_type __attribute__((section(\".inputs\"))) In;\n\n"),
               "mapping.txt": b"in;" + token + b";out;inout;"}))

# --- line numbers and the per-direction limit -----------------------------------------------------
CASES.append(faulty(
    "faults on lines 3 and 9 come in source order",
    b"a\n\nmap U16 x as nowhere 0x6040:00\nb\nc\nd\ne\nf\nmapping = 1;\n",
    b"Error: undefined direction nowhere in line 3.\nError: wrong syntax in line 9.\n",
    b"a\n\n//map U16 x as nowhere 0x6040:00\nb\nc\nd\ne\nf\n\n"))

SEVENTEEN = statements(17, "input")
CASES.append(faulty(
    "17th and 18th input statements", SEVENTEEN + b"map U16 last as input 0x3000:0",
    b"Error: maximum number of input-parameters exceeded (maximum is 16). Current count: 17;\n\n"
    b"Error: maximum number of input-parameters exceeded (maximum is 16). Current count: 18;\n\n",
    b"".join(b"//" + l + b"\n" for l in SEVENTEEN.splitlines()) +
    b"//map U16 last as input 0x3000:0\n"))
CASES.append(faulty(
    "17th output statement beside 16 inputs", statements(16, "input") + statements(17, "output"),
    b"Error: maximum number of output-parameters exceeded (maximum is 16).. Current count: 17;\n\n",
    b"".join(b"//" + l + b"\n" for l in (statements(16, "input") +
                                        statements(17, "output")).splitlines()) + b"\n"))
CASES.append(faulty(
    "17th in-/output statement", statements(17, "inout"),
    b"Error: maximum number of inoutput-parameters exceeded (maximum is 16). Current count: 17;\n\n",
    b"".join(b"//" + l + b"\n" for l in statements(17, "inout").splitlines()) + b"\n"))
CASES.append(faulty(
    "a faulty statement still counts toward the limit",
    statements(15, "input") + b"map X bad as input 0x4000:0\nmap U16 last as input 0x4001:0",
    b"Error: undefined type X in line 16.\n"
    b"Error: maximum number of input-parameters exceeded (maximum is 16). Current count: 17;\n\n",
    b"".join(b"//" + l + b"\n" for l in statements(15, "input").splitlines()) +
    b"//map X bad as input 0x4000:0\n//map U16 last as input 0x4001:0\n"))
CASES.append(faulty(
    "undefined directions never reach the limit",
    b"".join(b"map U16 v%d as sideways 0x2000:0\n" % n for n in range(20)),
    b"".join(b"Error: undefined direction sideways in line %d.\n" % (n + 1) for n in range(20)),
    b"".join(b"//map U16 v%d as sideways 0x2000:0\n" % n for n in range(20)) + b"\n"))

ALL48 = statements(16, "input") + statements(16, "output", 0x3000) + statements(16, "inout", 0x4000)


def tokens(first):
    return b"".join(b"$%04X0110;" % (first + n) for n in range(16))


FULL_LIST = b"in;" + tokens(0x2000) + b"out;" + tokens(0x3000) + b"inout;" + tokens(0x4000)
assert len(FULL_LIST) == 493
CASES.append(generate("16 statements of each direction: a list of 493 bytes",
    ALL48, SUCCESS, 0, {"build.cpp": Text(b"".join(b"//" + l + b"\n" for l in ALL48.splitlines())
                                          + b"\n"),
                        "mapping.h": ANY, "mapping.cpp": ANY, "mapping.txt": FULL_LIST}))

# --- files: opening, replacing, keeping ------------------------------------------------------------
OLD = {"mapping.h": b"old h, much longer than the new one " * 20, "mapping.cpp": b"old cpp",
       "mapping.txt": b"old list"}

CASES += [
    case("missing source: quoted path, build copy untouched",
         run("bindscan", "env", "missing.cpp", ".",
             stdout=BANNER + b"Error: file \"missing.cpp\" could not be opened.\n", code=1),
         given=dict(SKELETONS, **{"build.cpp": b"previous build copy"})),
    case("missing source directory: composed path in the message",
         run("bindscan", "env", "prog.cpp", "nodir",
             stdout=BANNER + b"Error: temporary file nodir{/}build.cpp could not be opened.\n",
             code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;\n"})),
    case("source in another directory, output into out",
         run("bindscan", "env", "src/prog.cpp", "out", stdout=SUCCESS),
         given=dict(SKELETONS, **{"src/prog.cpp": b"int a;", "out": Dir()}),
         after=generated(b"int a;\n", directory="out")),
    case("missing environment directory: build copy written",
         run("bindscan", "noenv", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.h.skel could not be opened.\n", code=1),
         given={"prog.cpp": b"int a;"}, after={"build.cpp": Text(b"int a;\n")}),
    case("missing mapping.cpp.skel: mapping.h written",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.cpp.skel could not be opened.\n", code=1),
         given={"env/mapping.h.skel": H_SKEL, "prog.cpp": b"int a;"},
         after={"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H}),
    case("mapping.h cannot be opened: old files stay",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.h could not be opened.\n", code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "mapping.h": Dir(),
                                  "mapping.cpp": b"old cpp", "mapping.txt": b"old list"}),
         after={"build.cpp": Text(b"int a;\n")}),
    case("mapping.cpp cannot be opened: mapping.h written, no mapping list",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.cpp could not be opened.\n", code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "mapping.cpp": Dir()}),
         after={"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H}),
    case("mapping.txt cannot be opened: declaration files written",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.txt could not be opened.\n", code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "mapping.txt": Dir()}),
         after={"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H, "mapping.cpp": EMPTY_CPP}),
    case("older generated files are replaced completely",
         run("bindscan", "env", "prog.cpp", ".", stdout=SUCCESS),
         given=dict(SKELETONS, **OLD, **{"prog.cpp": b"int a;"}),
         after=generated(b"int a;\n")),
    case("an aborted scan leaves older generated files alone",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: wrong syntax in line 1.\n" + ABORT, code=1),
         given=dict(SKELETONS, **OLD, **{"prog.cpp": b"mapping = 1;"}),
         after={"build.cpp": Text(b"")}),
    case("the source named as the build copy is refused and kept",
         run("bindscan", "env", "build.cpp", ".",
             stdout=BANNER + b"Error: the source file \"build.cpp\" is the build copy "
                             b".{/}build.cpp itself; it would be emptied.\n", code=1),
         given=dict(SKELETONS, **{"build.cpp": b"map U16 speed as input 0x6040:00\n"})),
]

# --- skeletons ---------------------------------------------------------------------------------------
OUTPUT_ONLY = b"map U08 mode as output 0x2400:1"
INOUT_ONLY = b"map U32 counter as inout 0x2400:2"
CASES += [
    case("outputs only, marker followed by a comment, two markers",
         run("bindscan", "env", "prog.cpp", ".", stdout=SUCCESS),
         given={"prog.cpp": OUTPUT_ONLY,
                "env/mapping.h.skel": b"/*CONTENT*/ // here\n/*CONTENT*/",
                "env/mapping.cpp.skel": b"x /*CONTENT*/ // placed\n"},
         after={"build.cpp": Text(b"//" + OUTPUT_ONLY + b"\n"),
                "mapping.h": Text(b"typedef PACKED(struct{\nU08 mode;\n}) out_type;\n"
                                  b"extern out_type Out;\n\n // here\n/*CONTENT*/\n"),
                "mapping.cpp": Text(b"x out_type __attribute__((section(\".outputs\"))) Out;\n"
                                    b" // placed\n\n"),
                "mapping.txt": b"in;out;$24000108;inout;"}),
    case("in-/outputs only with a skeleton of just the marker",
         run("bindscan", "env", "prog.cpp", ".", stdout=SUCCESS),
         given={"prog.cpp": INOUT_ONLY, "env/mapping.h.skel": b"/*CONTENT*/",
                "env/mapping.cpp.skel": b"/*CONTENT*/ // end\n"},
         after={"build.cpp": Text(b"//" + INOUT_ONLY + b"\n"),
                "mapping.h": Text(b"typedef PACKED(struct{\nU32 counter;\n}) inOut_type;\n"
                                  b"extern inOut_type InOut;\n\n\n"),
                "mapping.cpp": Text(b"inOut_type __attribute__((section(\".inoutputs\"))) "
                                    b"InOut; // end\n\n"),
                "mapping.txt": b"in;out;inout;$24000220;"}),
    case("CR LF skeletons read like bare newlines",
         run("bindscan", "env", "prog.cpp", ".", stdout=SUCCESS),
         given={"prog.cpp": b"int a;", "env/mapping.h.skel": H_SKEL.replace(b"\n", b"\r\n"),
                "env/mapping.cpp.skel": CPP_SKEL.replace(b"\n", b"\r\n")},
         after=generated(b"int a;\n"), requires=("windows-text",)),
    case("mapping.h.skel without marker: nothing generated",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.h.skel holds no content marker /*CONTENT*/.\n",
             code=1),
         given={"prog.cpp": b"int a;", "env/mapping.h.skel": b"/* CONTENT */\n",
                "env/mapping.cpp.skel": CPP_SKEL},
         after={"build.cpp": Text(b"int a;\n")}),
    case("empty mapping.cpp.skel: mapping.h stays, mapping.cpp not opened",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: file mapping.cpp.skel holds no content marker "
                             b"/*CONTENT*/.\n", code=1),
         given={"prog.cpp": b"int a;", "env/mapping.h.skel": H_SKEL,
                "env/mapping.cpp.skel": b"", "mapping.cpp": b"older"},
         after={"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H}),
    case("two members of one name are both written",
         run("bindscan", "env", "prog.cpp", ".", stdout=SUCCESS),
         given=dict(SKELETONS, **{"prog.cpp": b"map U16 a as output 0x2000:1\n"
                                                b"map S16 a as output 0x2001:1"}),
         after={"build.cpp": Text(b"//map U16 a as output 0x2000:1\n"
                                  b"//map S16 a as output 0x2001:1\n"),
                "mapping.h": Text(b"// Mapped variables\ntypedef PACKED(struct{\nU16 a;\nS16 a;\n"
                                  b"}) out_type;\nextern out_type Out;\n\n"
                                  b"\n// End of mapped variables\n\n"),
                "mapping.cpp": Text(b"// Placement of the mapped variables\n"
                                    b"out_type __attribute__((section(\".outputs\"))) Out;\n\n"),
                "mapping.txt": b"in;out;$20000110;$20010110;inout;"}),
]

# --- failures of the host: reading a directory, writing to a full disk -----------------------------
CASES += [
    case("a directory as the source: read error, abort",
         run("bindscan", "env", "srcdir", ".",
             stdout=BANNER + b"Error: an error occured while reading from file \"srcdir\".\n" +
             ABORT, code=1),
         given=dict(SKELETONS, srcdir=Dir()), after={"build.cpp": Text(b"\n")},
         requires=("posix",)),
    case("a build copy on a full disk is reported",
         run("bindscan", "env", "prog.cpp", ".",
             stdout=BANNER + b"Error: temporary file .{/}build.cpp could not be written.\n" +
             ABORT, code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "build.cpp": Link("/dev/full")}),
         requires=("posix",)),
]
for name in ["mapping.h", "mapping.cpp", "mapping.txt"]:
    written = {"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H, "mapping.cpp": EMPTY_CPP}
    written = dict(list(written.items())[:["mapping.h", "mapping.cpp", "mapping.txt"].index(name)
                                          + 1])
    written[name] = Link("/dev/full")
    CASES.append(case("%s on a full disk is reported" % name,
                      run("bindscan", "env", "prog.cpp", ".",
                          stdout=BANNER + b"Error: file %s could not be written.\n" % name.encode(),
                          code=1),
                      given=dict(SKELETONS, **{"prog.cpp": b"int a;", name: Link("/dev/full")}),
                      after=written, requires=("posix",)))
