"""Bad input for both programs: garbage, huge lines, odd line ends, files that are directories,
links or out of reach, empty arguments, and mapping lists far from what bindscan writes.

Every case ends with a message and exit code 0 or 1, and the tree afterwards shows exactly what
was written: nothing of the user's is lost, and a file is only ever written whole or left as the
documented behaviour leaves it. Cases that rely on permissions run only for a user other than
root; where possible the same path is also reached by a fixture that fails for root as well."""

import random

from cli_runner import ANY, Dir, HardLink, Link, ReadOnly, Text, Unreadable, case, run
from fixtures import (ABORT, BANNER, CPP_SKEL, EMPTY_H, H_SKEL, SKELETONS, SUCCESS, generate,
                      generated)
from packed_image import console, image

MIB = 1024 * 1024
WHITE_SPACE = b" \t\n\v\f\r"  # what trimming removes, and nothing else
BIN = bytes(range(256)) * 2


def build_copy(source):
    """The build copy of a source without map statements: every line trimmed."""
    return b"".join(line.strip(WHITE_SPACE) + b"\n" for line in source.split(b"\n"))


def garbage(seed, size, avoid, fill):
    """size random bytes from a fixed seed, each byte from avoid replaced by fill."""
    rng = random.Random(seed)
    data = bytearray(rng.randrange(256) for _ in range(size))
    for at, byte in enumerate(data):
        if byte in avoid:
            data[at] = fill
    return bytes(data)


def header_with(members, closing=b"}) in_type;\nextern in_type In;\n\n"):
    return Text(b"// Mapped variables\ntypedef PACKED(struct{\n" + members + closing +
                b"\n// End of mapped variables\n\n")


CASES = []

# --- sources: garbage, NUL bytes, huge lines, CR-only line ends ---------------------------------
# No line may begin with "m" or "M" after trimming, so that none is a candidate. Without CR and
# Ctrl-Z, which text mode reads differently where lines end with CR LF, the same on every host.
GARBAGE = garbage(1, 64 * 1024, b"mM\r\x1a", 0x00)
CASES += [
    generate("binary garbage with NUL bytes: every line kept, trimmed", GARBAGE, SUCCESS, 0,
             generated(build_copy(GARBAGE))),
    generate("NUL bytes in map statements: a NUL is no white space and no digit",
             b"map\x00U16 a as input 0x6040:00\n"
             b"map U\x0016 a as input 0x6040:00\n"
             b"map U16 a as input 0x60\x0040:00\n"
             b"map U16 a as input 0x6040:0\x00\n",
             BANNER + b"Error: wrong syntax in line 1.\n"
             b"Error: undefined type U\x0016 in line 2.\n"
             b"Error: wrong syntax in line 3.\n"
             b"Error: wrong syntax in line 4.\n" + ABORT,
             after={"build.cpp": Text(b"//map U\x0016 a as input 0x6040:00\n\n")}),
    generate("a NUL byte in a member name reaches mapping.h unchanged",
             b"map U16 a\x00b as input 0x2000:1", SUCCESS, 0,
             generated(b"//map U16 a\x00b as input 0x2000:1\n", header_with(b"U16 a\x00b;\n"),
                       Text(b"// Placement of the mapped variables\n"
                            b"in_type __attribute__((section(\".inputs\"))) In;\n\n"),
                       b"in;$20000110;out;inout;")),
]

LONG_CODE = b"int a = " + b"x" * (10 * MIB) + b";"
LONG_NAME = b"n" * (10 * MIB)
LONG_WORDS = b"map" + b" a" * (5 * MIB)
LONG_AS = b"map" + b" as" * (3 * MIB + MIB // 3) + b" 0x1:2"
CASES += [
    generate("a line of 10 MiB of code", LONG_CODE, SUCCESS, 0, generated(LONG_CODE + b"\n")),
    generate("a map statement of 10 MiB", b"map U16 " + LONG_NAME + b" as input 0x6040:00",
             SUCCESS, 0, generated(b"//map U16 " + LONG_NAME + b" as input 0x6040:00\n",
                                   header_with(b"U16 " + LONG_NAME + b";\n"), ANY,
                                   b"in;$60400010;out;inout;")),
    generate("a candidate line of 10 MiB of words without as: wrong syntax", LONG_WORDS,
             BANNER + b"Error: wrong syntax in line 1.\n" + ABORT, after={"build.cpp": Text(b"")}),
    # Every word may be the second keyword; the last one that leaves a direction and a name in
    # front of the address is taken.
    generate("a candidate line of 10 MiB of as: split like any other", LONG_AS,
             BANNER + b"Error: undefined type " + b" ".join([b"as"] * (3 * MIB + MIB // 3 - 3)) +
             b" in line 1.\nError: undefined direction as in line 1.\n"
             b"Error: index 1 in line 1 is not 4 digits long.\n" + ABORT,
             after={"build.cpp": Text(b"//" + LONG_AS + b"\n")}),
    # Only a newline ends a line: a source saved with CR alone is one long line.
    generate("CR-only line ends: code first, the whole source is one line of code",
             b"int a;\rmap U16 speed as input 0x6040:00\rmap U16 b as input 0x6041:00\r",
             SUCCESS, 0, generated(b"int a;\rmap U16 speed as input 0x6040:00\r"
                                   b"map U16 b as input 0x6041:00\n")),
    generate("CR-only line ends: a statement first, the rest falls into its type",
             b"map U16 speed as input 0x6040:00\rmap U16 b as input 0x6041:00\r",
             BANNER + b"Error: undefined type U16 speed as input 0x6040:00\rmap U16 in line 1.\n" +
             ABORT,
             after={"build.cpp": Text(b"//map U16 speed as input 0x6040:00\r"
                                      b"map U16 b as input 0x6041:00\n")}),
]

# --- the source file ------------------------------------------------------------------------------
NOT_OPENED = b"\" could not be opened.\n"
CASES += [
    case("a source that links to itself cannot be opened",
         run("bindscan", "env", "prog.cpp", ".", stdout=BANNER + b"Error: file \"prog.cpp" +
             NOT_OPENED, code=1),
         given=dict(SKELETONS, **{"prog.cpp": Link("prog.cpp"), "build.cpp": b"older"}),
         requires=("posix",)),
    case("an unreadable source cannot be opened; the build copy stays",
         run("bindscan", "env", "prog.cpp", ".", stdout=BANNER + b"Error: file \"prog.cpp" +
             NOT_OPENED, code=1),
         given=dict(SKELETONS, **{"prog.cpp": Unreadable(b"int a;"), "build.cpp": b"older"}),
         requires=("posix", "nonroot")),
]
# Writing a generated file would replace the source: refused before anything is written.
for name in ["mapping.h", "mapping.cpp", "mapping.txt"]:
    CASES.append(case(
        "the source named as %s is refused and kept" % name,
        run("bindscan", "env", "out{/}" + name, "out",
            stdout=BANNER + b"Error: the source file \"out{/}%s\" is the generated file "
                            b"out{/}%s itself; it would be overwritten.\n" % (name.encode(),
                                                                             name.encode()),
            code=1),
        given=dict(SKELETONS, **{"out/" + name: b"map U16 speed as input 0x6040:00\n"})))
CASES.append(case(
    "a source reached through a link to mapping.h is refused and kept",
    run("bindscan", "env", "prog.cpp", "out",
        stdout=BANNER + b"Error: the source file \"prog.cpp\" is the generated file "
                        b"out{/}mapping.h itself; it would be overwritten.\n", code=1),
    given=dict(SKELETONS, **{"out/mapping.h": b"int a;\n", "prog.cpp": Link("out/mapping.h")}),
    requires=("posix",)))

# --- generated files that are a skeleton or one another --------------------------------------------
# Writing would replace a skeleton, or one generated file would overwrite another: refused before
# anything is written, whatever kind of link makes them one file. The reproduction: env/ with the
# skeletons, prog.cpp with a statement, out/ for the generated files.
STATEMENT = b"map U16 speed as input 0x6040:00\n"


def linked_outputs(name, links, message, requires=()):
    """A run into out/ whose given links (path -> Link or HardLink) make files one: refused with
    the message, every file as it was."""
    given = dict(SKELETONS, **{"prog.cpp": STATEMENT, "out": Dir()})
    given.update(links)
    return case(name, run("bindscan", "env", "prog.cpp", "out", stdout=BANNER + message, code=1),
                given=given, requires=requires)


def is_skeleton(generated, skeleton):
    return (b"Error: the generated file out{/}%s is the skeleton env{/}%s itself; it would be "
            b"overwritten.\n" % (generated.encode(), skeleton.encode()))


def are_one(first, second):
    return (b"Error: the generated files out{/}%s and out{/}%s are one file; one would overwrite "
            b"the other.\n" % (first.encode(), second.encode()))


for output, skeleton in [("build.cpp", "mapping.cpp.skel"), ("mapping.h", "mapping.h.skel"),
                         ("mapping.cpp", "mapping.cpp.skel"), ("mapping.txt", "mapping.h.skel")]:
    CASES += [
        linked_outputs("%s as a symbolic link to %s is refused" % (output, skeleton),
                       {"out/" + output: Link("../env/" + skeleton)},
                       is_skeleton(output, skeleton), requires=("posix",)),
        linked_outputs("%s as a hard link of %s is refused" % (output, skeleton),
                       {"out/" + output: HardLink("env/" + skeleton)},
                       is_skeleton(output, skeleton)),
    ]
CASES += [
    # Only skeletons that exist are compared: a missing one is reported when it is read, as ever.
    case("a generated file linked to a missing skeleton: the skeleton is missed as ever",
         run("bindscan", "env", "prog.cpp", "out",
             stdout=BANNER + b"Error: file mapping.cpp.skel could not be opened.\n", code=1),
         given={"env/mapping.h.skel": H_SKEL, "prog.cpp": STATEMENT,
                "out/mapping.cpp": Link("../env/mapping.cpp.skel")},
         after={"out/build.cpp": Text(b"//" + STATEMENT + b"\n"),
                "out/mapping.h": header_with(b"U16 speed;\n")},
         requires=("posix",)),
    linked_outputs("mapping.txt as a symbolic link to build.cpp is refused",
                   {"out/build.cpp": b"older", "out/mapping.txt": Link("build.cpp")},
                   are_one("build.cpp", "mapping.txt"), requires=("posix",)),
    linked_outputs("build.cpp and mapping.h as hard links of one file are refused",
                   {"out/build.cpp": b"older", "out/mapping.h": HardLink("out/build.cpp")},
                   are_one("build.cpp", "mapping.h")),
    # A dangling link counts by the file that writing through it would create.
    linked_outputs("mapping.txt as a dangling link to build.cpp is refused",
                   {"out/mapping.txt": Link("build.cpp")}, are_one("build.cpp", "mapping.txt"),
                   requires=("posix",)),
    linked_outputs("mapping.cpp as a dangling link to mapping.h in another way is refused",
                   {"out/mapping.cpp": Link("../out/./mapping.h")},
                   are_one("mapping.h", "mapping.cpp"), requires=("posix",)),
]

# --- memory exhaustion ----------------------------------------------------------------------------
# An address-space limit below what a run needs: the message on standard output, what was written
# before stays. The plain native build only: a sanitizer build or Wine does not start under it.
LIMIT = 32 * MIB
OUT_OF_MEMORY = BANNER + b"Error: out of memory.\n"
CASES += [
    case("a source line larger than memory: out of memory, not a read error",
         run("bindscan", "env", "prog.cpp", ".", stdout=OUT_OF_MEMORY, code=1, memory_limit=LIMIT),
         given=dict(SKELETONS, **{"prog.cpp": b"map " + b"x" * (48 * MIB) + b"\n"}),
         after={"build.cpp": Text(b"")}, requires=("native",)),
    case("an endless skeleton: out of memory after the build copy",
         run("bindscan", "env", "prog.cpp", ".", stdout=OUT_OF_MEMORY, code=1, memory_limit=LIMIT),
         given={"env/mapping.h.skel": Link("/dev/zero"), "env/mapping.cpp.skel": CPP_SKEL,
                "prog.cpp": STATEMENT},
         after={"build.cpp": Text(b"//" + STATEMENT + b"\n")}, requires=("native",)),
]

# --- the source directory -------------------------------------------------------------------------
TEMPORARY = b"Error: temporary file out{/}build.cpp could not be opened.\n"
CASES += [
    case("a source directory that is a file: nothing written",
         run("bindscan", "env", "prog.cpp", "out", stdout=BANNER + TEMPORARY, code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "out": b"a file"})),
    case("a build copy that is a directory: nothing written",
         run("bindscan", "env", "prog.cpp", "out", stdout=BANNER + TEMPORARY, code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "out/build.cpp": Dir(),
                                  "out/mapping.txt": b"older"})),
    case("a read-only source directory: nothing written",
         run("bindscan", "env", "prog.cpp", "out", stdout=BANNER + TEMPORARY, code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "out": ReadOnly(Dir())}),
         requires=("nonroot",)),
    case("a read-only source directory with a build copy in it: stops at mapping.h",
         run("bindscan", "env", "prog.cpp", "out",
             stdout=BANNER + b"Error: file mapping.h could not be opened.\n", code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "out": ReadOnly(Dir()),
                                  "out/build.cpp": b"older"}),
         after={"out/build.cpp": Text(b"int a;\n")}, requires=("nonroot",)),
]

# --- the environment directory and the skeletons -----------------------------------------------------
H_SKEL_FAULT = BANNER + b"Error: file mapping.h.skel could not be %s.\n"
CPP_SKEL_FAULT = BANNER + b"Error: file mapping.cpp.skel could not be %s.\n"
CASES += [
    case("an environment directory that is a file",
         run("bindscan", "env", "prog.cpp", ".", stdout=H_SKEL_FAULT % b"opened", code=1),
         given={"env": b"a file", "prog.cpp": b"int a;"}, after={"build.cpp": Text(b"int a;\n")}),
    generate("a skeleton that is a directory cannot be read", b"int a;", H_SKEL_FAULT % b"read",
             given={"env/mapping.h.skel": Dir(), "mapping.h": b"older"},
             after={"build.cpp": Text(b"int a;\n")}, requires=("posix",)),
    generate("a skeleton that links to itself cannot be opened", b"int a;",
             CPP_SKEL_FAULT % b"opened",
             given={"env/mapping.cpp.skel": Link("mapping.cpp.skel"), "mapping.cpp": b"older"},
             after={"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H}, requires=("posix",)),
    generate("an unreadable skeleton cannot be opened", b"int a;", CPP_SKEL_FAULT % b"opened",
             given={"env/mapping.cpp.skel": Unreadable(CPP_SKEL)},
             after={"build.cpp": Text(b"int a;\n"), "mapping.h": EMPTY_H},
             requires=("posix", "nonroot")),
    generate("an empty mapping.h.skel: nothing generated", b"int a;",
             BANNER + b"Error: file mapping.h.skel holds no content marker /*CONTENT*/.\n",
             given={"env/mapping.h.skel": b"", "mapping.h": b"older"},
             after={"build.cpp": Text(b"int a;\n")}),
]

# --- empty arguments ----------------------------------------------------------------------------------
CASES += [
    case("bindscan: three empty arguments",
         run("bindscan", "", "", "", stdout=BANNER + b"Error: file \"" + NOT_OPENED, code=1),
         given=SKELETONS),
    case("bindscan: an empty environment directory is not the current one",
         run("bindscan", "", "prog.cpp", "out", stdout=H_SKEL_FAULT % b"opened", code=1),
         given=dict(SKELETONS, **{"prog.cpp": b"int a;", "out": Dir()}),
         after={"out/build.cpp": Text(b"int a;\n")}),
    case("bindscan: an empty .usr path",
         run("bindscan", "", "1", stdout=b"Error: usr file could not be opened.\n", code=1)),
    case("imgpack: three empty arguments: nothing created",
         run("imgpack", "", "", "", stdout=b"\nfailed to open file ", code=1)),
    case("imgpack: an empty program binary name: the image created empty",
         run("imgpack", "", "m.txt", "out.usr", stdout=b"\nfailed to open file ", code=1),
         given={"m.txt": b"in;out;inout;"}, after={"out.usr": b""}),
    case("imgpack: an empty image name",
         run("imgpack", "prog.bin", "m.txt", "", stdout=b"\nfailed to create file ", code=1),
         given={"prog.bin": BIN, "m.txt": b"in;out;inout;"}),
]

# --- mapping lists far from what bindscan writes --------------------------------------------------------
ELF = b"\x7fELF\x02\x01\x01\x00" + bytes(8) + b"\x02\x00\x28\x00;in;" + BIN
# Random bytes without NUL (nor CR and Ctrl-Z): the first token is what precedes the first ";".
RANDOM_LIST = garbage(2, 3000, b"\x00\r\x1a", ord("x"))
FIRST_TOKEN = next(t for t in RANDOM_LIST[:2048].split(b";") if t)
assert not FIRST_TOKEN.lstrip(b"$").strip(WHITE_SPACE).isdigit()


def pack(name, mapping, stdout, code=1, out=b"", args=("prog.bin", "m.txt", "out.usr"),
         requires=()):
    """One run on prog.bin and m.txt into out.usr; out is the image expected afterwards."""
    return case(name, run("imgpack", *args, stdout=stdout, code=code),
                given={"prog.bin": BIN, "m.txt": mapping}, after={"out.usr": out},
                requires=requires)


CASES += [
    case("the two inputs swapped: the text of the binary ends at its first NUL",
         run("imgpack", "m.txt", "prog.bin", "out.usr",
             stdout=b"\nparse error at: \x7fELF\x02\x01\x01", code=1),
         given={"prog.bin": ELF, "m.txt": b"in;out;inout;"}, after={"out.usr": b""}),
    pack("3000 random bytes: the first token is refused, the image left empty", RANDOM_LIST,
         b"\nparse error at: " + (FIRST_TOKEN[1:] if FIRST_TOKEN[:1] == b"$" else FIRST_TOKEN)),
    pack("10,000 entries: only the first 2048 bytes count, still too many",
         b"in;" + b"$60400010;" * 10000,
         b"\ntoo many mapping entries: 205 (maximum is 120)"),
    pack("10,000 one-digit entries", b"in;" + b"1;" * 10000,
         b"\ntoo many mapping entries: 1023 (maximum is 120)"),
    pack("negative numbers wrap to 32 bits", b"in;-1;$-1;-4294967295;$-FFFFFFFF;-0;",
         console([0xFFFFFFFF, 0xFFFFFFFF, 1, 1, 0]), 0,
         image([0xFFFFFFFF, 0xFFFFFFFF, 1, 1, 0], binary=BIN)),
    pack("a negative number beyond 32 bits", b"in;-4294967296;", b"\nparse error at: -4294967296"),
    pack("a hexadecimal number beyond 32 bits, negative", b"in;$-100000000;",
         b"\nparse error at: -100000000"),
    pack("a number of 3000 digits", b"in;" + b"9" * 3000,
         b"\nparse error at: " + b"9" * (2048 - 3)),
    pack("an unreadable mapping list cannot be opened",
         Unreadable(b"in;out;inout;"), b"\nfailed to open file m.txt",
         requires=("posix", "nonroot")),
    case("an image name that is a directory cannot be created",
         run("imgpack", "prog.bin", "m.txt", "images", stdout=b"\nfailed to create file images",
             code=1),
         given={"prog.bin": BIN, "m.txt": b"in;out;inout;", "images": Dir()}),
]
