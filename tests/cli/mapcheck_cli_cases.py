"""mapcheck's command line: help, version, usage errors, files that cannot be read, several
sources, and its exit codes 0, 1 and 2."""

from cli_runner import Dir, case, run
from mapcheck_fixtures import as_programs, DRIVE_EDS, MOTOR_CPP, diag, gcc, note

HELP = (b"Checks the map statements of VMM user programs, optionally against the object "
        b"dictionary of the drive, and reports every fault as FILE:LINE:COL diagnostics. Writes "
        b"no file.\n"
        b"Usage: mapcheck [OPTIONS] SOURCE...\n\n"
        b"Positionals:\n"
        b"  SOURCE FILE ... REQUIRED    User program sources, each checked on its own\n\n"
        b"Options:\n"
        b"  -h,--help                   Print this help and end\n"
        b"  --version                   Print the version and end\n"
        b"  --eds FILE                  Check each statement against this device description "
        b"(EDS or DCF)\n"
        b"  --format gcc|msvc|json      Diagnostics as gcc (the default), msvc or json\n"
        b"  --werror                    End with 1 on warnings too\n\n"
        b"Exit codes: 0 no errors; 1 errors, or warnings with --werror; 2 usage errors and files "
        b"that cannot be opened or read.\n")
MORE = b"Run 'mapcheck --help' for the usage.\n"
CLEAN = b"map U16 speed as input 0x6040:00\n"
DUPLICATE = b"map U16 a as input 0x6041:0\nmap U16 b as input 0x6041:0\n"


# A statement whose name is a keyword, and its diagnostic as it names the file.
KEYWORD_NAME = b"map U16 int as input 0x6040:0\n"


def keyword_name(file):
    return [diag(file, 1, 9, "error", "name-is-keyword", "name 'int' is a C++ keyword",
                 note(file, 1, 9, "the generated header would not compile; choose another name"))]


def usage(*args, message):
    return run("mapcheck", *args, stdout=b"mapcheck: " + message + b"\n" + MORE, code=2)


CASES = [
    case("--help prints the usage and ends with 0", run("mapcheck", "--help", stdout=HELP)),
    case("-h among other arguments", run("mapcheck", "a.cpp", "-h", "--werror", stdout=HELP)),
    case("--version", run("mapcheck", "--version", stdout=b"mapcheck 0.97\n")),
    case("no source: a usage error", usage(message=b"SOURCE is required")),
    case("an unknown format", usage("--format", "clang", "a.cpp",
                                    message=b"--format: 'clang' is none of gcc, msvc and json")),
    case("--eds without its file", usage("--eds", message=b"--eds: 1 required FILE missing")),
    case("an unknown option", usage("--pedantic", "a.cpp",
                                    message=b"The following argument was not expected: "
                                            b"--pedantic")),
    case("--eds given twice", usage("--eds", "a.eds", "--eds", "b.eds", "a.cpp",
                                    message=b"--eds: At Most 1 required but received 2")),
    case("an empty --eds value is a usage error",
         usage("--eds", "", "prog.cpp", message=b"--eds: the file name is empty"),
         given={"prog.cpp": CLEAN}),
    case("--eds= never takes the next argument",
         usage("--eds=", "w.cpp", "v.cpp", message=b"--eds: the file name is empty"),
         given={"w.cpp": CLEAN, "v.cpp": CLEAN}),
    case("findings, JSON or the usage to a full disk: 2",
         run("mapcheck", "prog.cpp", output_to="/dev/full", code=2),
         run("mapcheck", "--format=json", "prog.cpp", output_to="/dev/full", code=2),
         run("mapcheck", "--help", output_to="/dev/full", code=2),
         given={"prog.cpp": DUPLICATE}, requires=("posix",)),
    case("a clean source: no output, 0", run("mapcheck", "prog.cpp"), given={"prog.cpp": CLEAN}),
    case("a source named like an option behind --",
         run("mapcheck", "--", "--werror"), given={"--werror": CLEAN}),
    case("a missing source: 2, and the next source is still checked",
         run("mapcheck", "missing.cpp", "prog.cpp",
             stdout=gcc([diag("missing.cpp", 0, 0, "error", "file-unreadable",
                              "the file cannot be opened"),
                         diag("prog.cpp", 2, 22, "warning", "duplicate-object",
                              "object 0x6041 subindex 0 is already mapped in line 1",
                              note("prog.cpp", 1, 22, "the object is first mapped here"))]),
             code=2),
         given={"prog.cpp": DUPLICATE}),
    case("a directory as the source: 2",
         run("mapcheck", "--format", "msvc", "srcdir",
             stdout=b"srcdir: error file-unreadable: the file cannot be read\n", code=2),
         given={"srcdir": Dir()}),
    case("a missing description: 2, the sources checked without it",
         run("mapcheck", "--eds", "none.eds", "prog.cpp",
             stdout=b"none.eds: error: the file cannot be opened [file-unreadable]\n", code=2),
         given={"prog.cpp": CLEAN}),
    case("warnings alone end with 0, with --werror with 1",
         run("mapcheck", "prog.cpp", stdout=gcc([
             diag("prog.cpp", 2, 22, "warning", "duplicate-object",
                  "object 0x6041 subindex 0 is already mapped in line 1",
                  note("prog.cpp", 1, 22, "the object is first mapped here"))])),
         run("mapcheck", "--werror", "prog.cpp", stdout=gcc([
             diag("prog.cpp", 2, 22, "warning", "duplicate-object",
                  "object 0x6041 subindex 0 is already mapped in line 1",
                  note("prog.cpp", 1, 22, "the object is first mapped here"))]), code=1),
         given={"prog.cpp": DUPLICATE}),
    case("each source is a program of its own: names, objects and limits",
         run("mapcheck", "a.cpp", "b.cpp"),
         given={"a.cpp": DUPLICATE.replace(b"0x6041:0\n", b"0x6041:1\n", 1),
                "b.cpp": DUPLICATE.replace(b"0x6041:0\n", b"0x6041:1\n", 1)}),
    case("CR LF line ends: columns as in the line",
         run("mapcheck", "prog.cpp", stdout=gcc([
             diag("prog.cpp", 2, 7, "error", "undefined-type", "undefined type 'U16 '",
                  note("prog.cpp", 2, 7, "a second white-space character behind the type word "
                                         "shifted into the type; separate the words by one "
                                         "blank"))]), code=1),
         given={"prog.cpp": b"int a;\r\n  map U16  speed as input 0x6040:00\r\n"}),
    case("a file name beyond ASCII comes out as UTF-8",
         run("mapcheck", "pr\u00fcf.cpp", stdout=gcc(keyword_name("pr\u00fcf.cpp")), code=1),
         given={"pr\u00fcf.cpp": KEYWORD_NAME}, requires=("posix",)),
    # As imginfo prints names: in the console's code page, here 437 or 850 alike.
    case("on Windows a file name comes out in the console's code page",
         run("mapcheck", "pr\u00fcf.cpp",
             stdout=b"pr\x81f.cpp:1:9: error: name 'int' is a C++ keyword [name-is-keyword]\n"
                    b"pr\x81f.cpp:1:9: note: the generated header would not compile; choose "
                    b"another name [name-is-keyword]\n", code=1),
         given={"pr\u00fcf.cpp": KEYWORD_NAME}, requires=("windows",)),
    case("control bytes in a file name are escaped, so that no name forges a line",
         run("mapcheck", "a\nb.cpp", stdout=gcc(keyword_name("a\\x0Ab.cpp")), code=1),
         run("mapcheck", "--format", "msvc", "a\nb.cpp",
             stdout=b"a\\x0Ab.cpp(1,9): error name-is-keyword: name 'int' is a C++ keyword\n"
                    b"a\\x0Ab.cpp(1,9): note name-is-keyword: the generated header would not "
                    b"compile; choose another name\n", code=1),
         given={"a\nb.cpp": KEYWORD_NAME}, requires=("posix",)),
    case("the example program passes clean against its drive",
         run("mapcheck", "--werror", "--eds", "drive.eds", "motor.cpp"),
         run("mapcheck", "--werror", "--format", "msvc", "--eds", "drive.eds", "motor.cpp"),
         given={"drive.eds": DRIVE_EDS, "motor.cpp": MOTOR_CPP}),
]

# Every source as a real program, with its #include of mapping.h.
CASES = as_programs(CASES)
