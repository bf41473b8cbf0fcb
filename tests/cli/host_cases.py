"""Where the hosts differ beyond the separator and CR LF: names beyond ASCII, which imgpack takes as
wide strings on Windows, the end-of-file byte (Ctrl-Z, 0x1A) of Windows text mode, and directories
given as files.

The Windows expectations hold for Wine run with LC_ALL=C.UTF-8, as the tests run it: it hands the
runner's UTF-8 arguments over as the right wide characters, and its console code page is 437."""

from cli_runner import Dir, case, run
from fixtures import BANNER, SKELETONS, SUCCESS, generated
from packed_image import console, image

# No ANSI code page holds all of these characters, so only names taken and opened as wide strings
# reach these files on Windows.
BIN_NAME = "prógram-πρόγραμμα-程序.bin"
LIST_NAME = "mäpping-映射.txt"
IMAGE_NAME = "ïmage-εικόνα-映像.usr"
BINARY = bytes(range(256))

CASES = [
    case("imgpack: names beyond ASCII open and create their files",
         run("imgpack", BIN_NAME, LIST_NAME, IMAGE_NAME, stdout=console([0x60400010], [1])),
         given={BIN_NAME: BINARY, LIST_NAME: b"in;$60400010;out;1;inout;"},
         after={IMAGE_NAME: image([0x60400010], [1], binary=BINARY)}),
]

# A name is printed as given on POSIX. On Windows it is printed in the console's code page, as the
# console shows it; a character that the code page lacks becomes "?".
for requires, printed in [("posix", BIN_NAME.encode("utf-8")),
                          ("windows", BIN_NAME.encode("cp437", "replace"))]:
    CASES.append(case(
        "imgpack: a missing program binary named beyond ASCII (%s)" % requires,
        run("imgpack", BIN_NAME, LIST_NAME, IMAGE_NAME,
            stdout=b"\nfailed to open file " + printed, code=1),
        given={LIST_NAME: b"in;out;inout;"}, after={IMAGE_NAME: b""}, requires=(requires,)))

# Windows text mode ends the text at the first Ctrl-Z (documented for its C runtime's text-mode
# reads); elsewhere it is a byte like any other.
SOURCE_WITH_EOF_BYTE = b"int a;\n\x1aint b;\nint c;\n"
for requires, build in [("posix", b"int a;\n\x1aint b;\nint c;\n\n"),
                        ("windows-text", b"int a;\n\n")]:
    CASES.append(case(
        "bindscan: Ctrl-Z in the source (%s)" % requires,
        run("bindscan", "env", "prog.cpp", ".", stdout=SUCCESS),
        given=dict(SKELETONS, **{"prog.cpp": SOURCE_WITH_EOF_BYTE}), after=generated(build),
        requires=(requires,)))

LIST_WITH_EOF_BYTE = b"in;$1;\x1a$2;"
for requires, stdout, out in [("posix", b"\nparse error at: \x1a$2", b""),
                              ("windows-text", console([1]), image([1], binary=BINARY))]:
    CASES.append(case(
        "imgpack: Ctrl-Z in the mapping list (%s)" % requires,
        run("imgpack", "prog.bin", "m.txt", "out.usr", stdout=stdout, code=0 if out else 1),
        given={"prog.bin": BINARY, "m.txt": LIST_WITH_EOF_BYTE}, after={"out.usr": out},
        requires=(requires,)))

# A directory cannot even be opened as a file on Windows; on POSIX it opens and its read fails
# (the tables of each program).
for name, command, given, after in [
    ("bindscan: a directory as the source",
     run("bindscan", "env", "srcdir", ".", stdout=BANNER + b"Error: file \"srcdir\" could not be "
                                                         b"opened.\n", code=1),
     dict(SKELETONS, srcdir=Dir()), {}),
    ("imgpack: a directory as the mapping list",
     run("imgpack", "prog.bin", "mdir", "out.usr", stdout=b"\nfailed to open file mdir", code=1),
     {"prog.bin": BINARY, "mdir": Dir()}, {"out.usr": b""}),
    ("imgpack: a directory as the program binary",
     run("imgpack", "bindir", "m.txt", "out.usr", stdout=b"\nfailed to open file bindir", code=1),
     {"bindir": Dir(), "m.txt": b"in;1;"}, {"out.usr": b""}),
]:
    CASES.append(case(name + " cannot be opened", command, given=given, after=after,
                      requires=("windows",)))

# Windows names are case-insensitive: the image "M.TXT" would be the mapping list m.txt itself.
for requires, stdout, after in [
    ("posix", console([1]), {"M.TXT": image([1], binary=BINARY)}),
    ("windows", b"\noutput file M.TXT is also an input", {}),
]:
    CASES.append(case("imgpack: an image named like the mapping list in capitals (%s)" % requires,
                      run("imgpack", "prog.bin", "m.txt", "M.TXT", stdout=stdout,
                          code=0 if after else 1),
                      given={"prog.bin": BINARY, "m.txt": b"in;1;"}, after=after,
                      requires=(requires,)))
