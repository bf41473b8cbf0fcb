"""imgpack as a user sees it: command line, mapping lists, the packed image, failures."""

from cli_runner import Dir, Link, case, run
from packed_image import console, image

BANNER_USAGE = (b"\nVelmar Korvex Lite bin file packer 1.0"
                b"\nusage: imgpack bin-filename mapping-filename output-filename")
BIN = bytes(range(256)) * 3 + b"\x00\xff\r\n\x1a"  # every byte value, a CR LF and a Ctrl-Z
WORKED_LIST = b"in;$60400010;$60600008;out;$60410010;inout;"


def pack(name, mapping, stdout, code=0, out=b"", binary=BIN, requires=()):
    """One run on prog.bin and m.txt into out.usr; out is the image expected afterwards."""
    return case(name, run("imgpack", "prog.bin", "m.txt", "out.usr", stdout=stdout, code=code),
                given={"prog.bin": binary, "m.txt": mapping}, after={"out.usr": out},
                requires=requires)


def packed(name, mapping, inputs=(), outputs=(), inouts=(), binary=BIN):
    """A complete run: the section lines and the image of the three sections' values."""
    return pack(name, mapping, console(inputs, outputs, inouts), 0,
                image(inputs, outputs, inouts, binary), binary)


def refused(name, mapping, message):
    """A run that stops at the mapping list: one message, exit 1, the image left empty."""
    return pack(name, mapping, message, 1)


def stopped(name, args, message, given, after=None, requires=()):
    """A run that ends with one message and exit 1."""
    return case(name, run("imgpack", *args, stdout=b"\n" + message, code=1), given=given,
                after=after, requires=requires)


CASES = []

# --- command line ------------------------------------------------------------------------------
for args in [(), ("prog.bin",), ("prog.bin", "m.txt"), ("prog.bin", "m.txt", "out.usr", "x")]:
    CASES.append(case("usage with %d arguments: no file is created" % len(args),
                      run("imgpack", *args, stdout=BANNER_USAGE, code=1),
                      given={"prog.bin": BIN, "m.txt": WORKED_LIST}))

# --- the worked example and the mapping list table ------------------------------------------------
CASES += [
    packed("worked example", WORKED_LIST, [0x60400010, 0x60600008], [0x60410010]),
    packed("sections without tokens", b"in;out;inout;"),
    packed("extra semicolons are ignored", b";;in;;$60400010;;", [0x60400010]),
    packed("sections out of order are grouped in the image", b"out;$1;in;$2;out;$3;",
           [2], [1, 3]),
    packed("a decimal token", b"in;42;", [0x2A]),
    packed("the top bit is kept", b"in;$80000120;", [0x80000120]),
    packed("a mapping list as bindscan writes it",
           b"in;$60400010;$2401fe40;out;$607A0020;inout;$24000a08;",
           [0x60400010, 0x2401FE40], [0x607A0020], [0x24000A08]),
    packed("no semicolon after the last token", b"inout;$24000a08", inouts=[0x24000A08]),
    packed("a keyword may come back", b"inout;1;in;2;inout;3;", [2], inouts=[1, 3]),
    packed("number syntax: white space, sign, 0x, both letter cases",
           b"in; 7;+8;-1;$ \t-0x10;$0XaBcDeF01;$0000000060400010;",
           [7, 8, 0xFFFFFFFF, 0xFFFFFFF0, 0xABCDEF01, 0x60400010]),
    packed("the largest values of both bases", b"in;$FFFFFFFF;4294967295;",
           [0xFFFFFFFF, 0xFFFFFFFF]),
    packed("the text ends at a zero byte", b"in;$1;\x00$zz;nonsense", [1]),
    packed("a zero byte first is an empty text, not an empty file", b"\x00in;$1;"),
    packed("120 entries fill the entry table exactly",
           b"in;" + b"".join(b"$%08X;" % (0x60000000 + n) for n in range(120)),
           [0x60000000 + n for n in range(120)]),
]

for name, mapping, token in [
    ("keywords are case-sensitive", b"IN;$1;", b"IN"),
    ("a digit that is no hex digit", b"in;$6040001G;", b"6040001G"),
    ("a line break starts the next token", b"in;\n$60400010;", b"\n$60400010"),
    ("a line break after the last semicolon", b"in;$60400010;\n", b"\n"),
    ("trailing white space", b"in;$60400010 ;", b"60400010 "),
    ("a second dollar sign", b"in;$$1;", b"$1"),
    ("0x in a decimal token", b"in;0x10;", b"0x10"),
    ("a lone dollar sign", b"in;$;", b""),
    ("a number before the first keyword", b"$60400010;in;", b"60400010"),
    ("nine significant hex digits", b"in;$100000000;", b"100000000"),
    ("a decimal beyond 32 bits", b"in;4294967296;", b"4294967296"),
    ("the first bad token stops the run", b"in;1;bad;worse;", b"bad"),
]:
    CASES.append(refused("parse error: " + name, mapping, b"\nparse error at: " + token))

CASES += [
    refused("empty mapping list", b"", b"\nempty mapping file"),
    refused("121 entries overrun the entry table",
            b"in;" + b"1;" * 60 + b"out;inout;" + b"2;" * 61,
            b"\ntoo many mapping entries: 121 (maximum is 120)"),
    refused("a parse error comes before the count of entries",
            b"in;" + b"1;" * 200 + b"x;", b"\nparse error at: x"),
]

# --- only the first 2048 bytes are read ---------------------------------------------------------------
PADDING = b";" * (2048 - len(b"in;$60400010;"))
CASES += [
    packed("3000 bytes: the rest after 2048 is ignored",
           (b"in;$60400010;" + PADDING + b"out;$bad;" * 200)[:3000], [0x60400010]),
    packed("the cut at 2048 bytes may split a token",
           (b"in;" + b";" * (2048 - 3 - 5) + b"$1234" + b"5678;" + b";" * 1000)[:3000], [0x1234]),
    packed("exactly 2048 bytes", b"in;" + b";" * (2048 - 3 - 9) + b"$60400010", [0x60400010]),
]

# --- the program binary ---------------------------------------------------------------------------------
# Sizes around the 512-byte header and around the copy's 1 MiB blocks.
for size in [0, 1, 511, 512, 1000, 1024, 1025, 200000, 1 << 20, (2 << 20) + 1]:
    data = bytes((n * 7 + n // 256) % 256 for n in range(size))
    CASES.append(packed("a program binary of %d bytes is appended unchanged" % size,
                        WORKED_LIST, [0x60400010, 0x60600008], [0x60410010], binary=data))

# --- opening the files ------------------------------------------------------------------------------
OLD_IMAGE = image([1], binary=b"an older image")
CASES += [
    stopped("missing program binary: named, the image created empty",
            ("nobin.bin", "m.txt", "out.usr"), b"failed to open file nobin.bin",
            {"m.txt": WORKED_LIST}, {"out.usr": b""}),
    stopped("both inputs missing: only the program binary is named",
            ("nobin.bin", "nolist.txt", "out.usr"), b"failed to open file nobin.bin", {},
            {"out.usr": b""}),
    stopped("missing mapping list: named, an older image emptied",
            ("prog.bin", "nolist.txt", "out.usr"), b"failed to open file nolist.txt",
            {"prog.bin": BIN, "out.usr": OLD_IMAGE}, {"out.usr": b""}),
    stopped("image in a missing directory", ("prog.bin", "m.txt", "nodir{/}out.usr"),
            b"failed to create file nodir{/}out.usr", {"prog.bin": BIN, "m.txt": WORKED_LIST}),
    stopped("a missing input is named before the image that cannot be created",
            ("prog.bin", "nolist.txt", "nodir/out.usr"), b"failed to open file nolist.txt",
            {"prog.bin": BIN}),
    case("an older image is replaced completely",
         run("imgpack", "prog.bin", "m.txt", "out.usr", stdout=console([2])),
         given={"prog.bin": b"", "m.txt": b"in;2;", "out.usr": OLD_IMAGE + bytes(5000)},
         after={"out.usr": image([2])}),
    case("inputs and image in other directories",
         run("imgpack", "bin{/}prog.bin", "src{/}m.txt", "out{/}prog.usr", stdout=console([2])),
         given={"bin/prog.bin": BIN, "src/m.txt": b"in;2;", "out": Dir()},
         after={"out/prog.usr": image([2], binary=BIN)}),
    stopped("the image named as the program binary is refused, the binary kept",
            ("prog.bin", "m.txt", "prog.bin"), b"output file prog.bin is also an input",
            {"prog.bin": BIN, "m.txt": WORKED_LIST}),
    stopped("the image named as the mapping list, by another path, is refused",
            ("prog.bin", "m.txt", ".{/}m.txt"), b"output file .{/}m.txt is also an input",
            {"prog.bin": BIN, "m.txt": WORKED_LIST}),
    stopped("a link to an input as the image is refused", ("prog.bin", "m.txt", "out.usr"),
            b"output file out.usr is also an input",
            {"prog.bin": BIN, "m.txt": WORKED_LIST, "out.usr": Link("prog.bin")}, None,
            ("posix",)),
]

# --- failures of the host: reading a directory, writing to a full disk ---------------------------------
CASES += [
    stopped("a directory as the mapping list is a read failure", ("prog.bin", "mdir", "out.usr"),
            b"failed to read file mdir", {"prog.bin": BIN, "mdir": Dir()}, {"out.usr": b""},
            ("posix",)),
    case("a directory as the program binary: the image holds the header alone",
         run("imgpack", "bindir", "m.txt", "out.usr",
             stdout=console([0x60400010, 0x60600008], [0x60410010])[:-len(b"\ndone\n")] +
             b"\nfailed to read file bindir", code=1),
         given={"bindir": Dir(), "m.txt": WORKED_LIST},
         after={"out.usr": image([0x60400010, 0x60600008], [0x60410010])},
         requires=("posix",)),
]
for size in [0, 100000]:
    CASES.append(case(
        "an image on a full disk is reported (program binary of %d bytes)" % size,
        run("imgpack", "prog.bin", "m.txt", "full.usr",
            stdout=console([0x60400010, 0x60600008], [0x60410010])[:-len(b"\ndone\n")] +
            b"\nfailed to write file full.usr", code=1),
        given={"prog.bin": bytes(size), "m.txt": WORKED_LIST, "full.usr": Link("/dev/full")},
        requires=("posix",)))
