"""imginfo as a user sees it: the listing of an image, its problems, the mapping list check.

The expected listings are worked out here from the image's bytes, field by field, and images are
corrupted one field at a time with struct, independently of imgpack."""

import struct

from cli_runner import Dir, case, run
from packed_image import console, image

USAGE = (b"imginfo: lists and checks a packed image\n"
         b"usage: imginfo image-filename [mapping-filename]\n")
SECTIONS = [b"Inputs", b"Outputs", b"In-/Outputs"]
COUNT_FIELDS = [b"input count", b"output count", b"in-/output count"]

WORKED_LIST = b"in;$60400010;$60600008;out;$60410010;inout;"
WORKED = ([0x60400010, 0x60600008], [0x60410010], [])
MOTOR_LIST = b"in;$60420010;$606C0020;$24000108;out;$60710010;$24010220;inout;$24020008;"
MOTOR = ([0x60420010, 0x606C0020, 0x24000108], [0x60710010, 0x24010220], [0x24020008])
BINARY = bytes((n * 37 + 11) % 256 for n in range(1000))


def raw(data):
    return b"".join(b" %02X" % byte for byte in data)


def field(name, data, length, decoded):
    """A header field's line: its raw bytes, then what they mean when all are there."""
    if not data:
        return name + b": missing"
    if len(data) < length:
        return name + b":" + raw(data) + b" (cut short)"
    return name + b":" + raw(data) + decoded


def listing(data, name=b"img.usr"):
    """The listing of an image, up to the program binary's line."""
    word = lambda at: struct.unpack_from("<I", data, at)[0]
    magic = data[0:4]
    shown = bytes(b if 0x20 <= b < 0x7F and b not in b"\"\\" else ord(".") for b in magic)
    lines = [b"image: " + name, b"file size: %d bytes" % len(data),
             field(b"magic", magic, 4, b" \"" + shown + b"\"")]
    lines.append(field(b"version word", data[4:8], 4,
                       b" = %d, VMM version %d" % (word(4), data[5]) if len(data) >= 8 else b""))
    for n, fname in enumerate([b"header size"] + COUNT_FIELDS):
        at = 8 + 4 * n
        lines.append(field(fname, data[at:at + 4], 4,
                           b" = %d" % word(at) if len(data) >= at + 4 else b""))
    lines.append(field(b"reserved", data[24:32], 8, b""))
    if len(data) >= 24:
        counts = [word(12), word(16), word(20)]
        used = min(sum(counts), 120)
        bounds = [counts[0], counts[0] + counts[1]]
        for slot in range(used):
            if 36 + 4 * slot > len(data):
                break
            value = word(32 + 4 * slot)
            section = 0 if slot < bounds[0] else 1 if slot < bounds[1] else 2
            lines.append(b"entry %d: %08X %s index 0x%04X subindex %d width %d"
                         % (slot, value, SECTIONS[section], value >> 16, (value >> 8) & 0xFF,
                            value & 0xFF))
        fill = 32 + 4 * used
        lines.append(b"fill: %d bytes from offset %d" % (len(data[fill:512]), fill))
    if len(data) >= 512:
        lines.append(b"program binary: %d bytes" % (len(data) - 512))
    else:
        lines.append(b"program binary: missing")
    return lines


def report(lines, problems, mapping=None):
    """The whole output: the listing, the mapping list's line, every problem and their count."""
    if mapping is not None:
        lines = lines + [b"mapping list: " + mapping]
    lines = lines + [b"problem: " + p for p in problems] + [b"problems: %d" % len(problems)]
    return b"".join(line + b"\n" for line in lines)


def inspect(name, data, problems, mapping=None, extra=None):
    """imginfo on img.usr, with m.txt when mapping is given; extra problems come from the list."""
    args = ["img.usr"] + (["m.txt"] if mapping is not None else [])
    given = {"img.usr": data}
    if mapping is not None:
        given["m.txt"] = mapping
    problems = list(problems) + list(extra or [])
    return case(name, run("imginfo", *args,
                          stdout=report(listing(data), problems,
                                        b"m.txt" if mapping is not None else None),
                          code=1 if problems else 0),
                given=given)


def patched(data, offset, new):
    return data[:offset] + new + data[offset + len(new):]


def word(value):
    return struct.pack("<I", value)


CASES = []

# --- command line ------------------------------------------------------------------------------
for args in [(), ("img.usr", "m.txt", "x")]:
    CASES.append(case("usage with %d arguments" % len(args),
                      run("imginfo", *args, stdout=USAGE, code=1),
                      given={"img.usr": image(*WORKED), "m.txt": WORKED_LIST}))

# --help and --version answer only as the only argument; elsewhere they are names.
HELP = USAGE + (
    b"\n"
    b"Lists every header field with its raw bytes and what they mean, every entry,\n"
    b"the fill and the program binary, one line each; then one \"problem:\" line\n"
    b"per problem and \"problems: N\". With mapping-filename, also compares the\n"
    b"entries with that mapping list.\n"
    b"\n"
    b"  --help      print this help and end\n"
    b"  --version   print the version and end\n"
    b"\n"
    b"Exit codes: 0 no problem; 1 problems, files that cannot be opened or read,\n"
    b"usage errors.\n"
    b"An image named like an option is given as ./--help.\n")
GOOD_IMAGE = image(*WORKED)
CASES += [
    case("--help", run("imginfo", "--help", stdout=HELP)),
    case("--version", run("imginfo", "--version", stdout=b"imginfo 0.97\n")),
    case("--help beside a mapping list is an image's name",
         run("imginfo", "--help", "m.txt", stdout=b"failed to open file --help\n", code=1),
         given={"m.txt": WORKED_LIST}),
    case("an image called --help, named with its directory",
         run("imginfo", "./--help",
             stdout=report(listing(GOOD_IMAGE, b"./--help"), [])),
         given={"--help": GOOD_IMAGE}),
]

# --- images made by imgpack --------------------------------------------------------------------
# The whole listing written out once, so that the format itself is pinned down.
CASES.append(case(
    "the example's image as imgpack makes it, checked against its mapping list",
    run("imgpack", "prog.bin", "m.txt", "img.usr", stdout=console(*MOTOR)),
    run("imginfo", "img.usr", "m.txt", stdout=(
        b"image: img.usr\n"
        b"file size: 1512 bytes\n"
        b"magic: 4B 52 50 58 \"KRPX\"\n"
        b"version word: 00 01 00 00 = 256, VMM version 1\n"
        b"header size: 00 02 00 00 = 512\n"
        b"input count: 03 00 00 00 = 3\n"
        b"output count: 02 00 00 00 = 2\n"
        b"in-/output count: 01 00 00 00 = 1\n"
        b"reserved: 00 00 00 00 00 00 00 00\n"
        b"entry 0: 60420010 Inputs index 0x6042 subindex 0 width 16\n"
        b"entry 1: 606C0020 Inputs index 0x606C subindex 0 width 32\n"
        b"entry 2: 24000108 Inputs index 0x2400 subindex 1 width 8\n"
        b"entry 3: 60710010 Outputs index 0x6071 subindex 0 width 16\n"
        b"entry 4: 24010220 Outputs index 0x2401 subindex 2 width 32\n"
        b"entry 5: 24020008 In-/Outputs index 0x2402 subindex 0 width 8\n"
        b"fill: 456 bytes from offset 56\n"
        b"program binary: 1000 bytes\n"
        b"mapping list: m.txt\n"
        b"problems: 0\n")),
    given={"prog.bin": BINARY, "m.txt": MOTOR_LIST},
    after={"img.usr": image(*MOTOR, binary=BINARY)}))

FULL = [0x20000010 + (n << 16) for n in range(120)]
for name, mapping, sections, binary, problems in [
    ("no entries, empty program binary: the header alone", b"in;out;inout;", ([], [], []), b"",
     []),
    ("120 entries leave no fill", b"in;" + b"".join(b"$%08X;" % v for v in FULL[:50]) +
     b"out;" + b"".join(b"$%08X;" % v for v in FULL[50:]), (FULL[:50], FULL[50:], []), b"x", []),
    # imgpack takes any number; small ones are no entries as bindscan writes them.
    ("sections out of order in the list are grouped in the image", b"out;$1;in;$2;out;$3;",
     ([2], [1, 3], []), BINARY,
     [b"entry %d has width %d, not 8, 16, 32 or 64" % (slot, width)
      for slot, width in [(0, 2), (1, 1), (2, 3)]]),
]:
    data = image(*sections, binary=binary)
    CASES.append(case("imgpack, then imginfo: " + name,
                      run("imgpack", "prog.bin", "m.txt", "img.usr", stdout=console(*sections)),
                      run("imginfo", "img.usr", "m.txt",
                          stdout=report(listing(data), problems, b"m.txt"),
                          code=1 if problems else 0),
                      given={"prog.bin": binary, "m.txt": mapping}, after={"img.usr": data}))

CASES.append(case(
    "imgpack, the version stamp, then imginfo: the VMM version byte is decoded",
    run("imgpack", "prog.bin", "m.txt", "img.usr", stdout=console(*WORKED)),
    run("bindscan", "img.usr", "7", stdout=b"VMM version set.\n"),
    run("imginfo", "img.usr", stdout=report(listing(image(*WORKED, binary=BINARY, version=7)),
                                            [])),
    given={"prog.bin": BINARY, "m.txt": WORKED_LIST},
    after={"img.usr": image(*WORKED, binary=BINARY, version=7)}))
assert b"version word: 00 07 00 00 = 1792, VMM version 7" in CASES[-1].runs[2].stdout

# --- one field corrupted at a time ------------------------------------------------------------
GOOD = image(*MOTOR, binary=BINARY)
FULL_IMAGE = image(FULL[:60], FULL[60:], [], binary=BINARY)
for name, data, problems in [
    ("a wrong magic", patched(GOOD, 3, b"Y"), [b"magic is not 4B 52 50 58 \"KRPX\""]),
    ("a magic of unprintable bytes and quotes", patched(GOOD, 0, b"\x00\"\\\xff"),
     [b"magic is not 4B 52 50 58 \"KRPX\""]),
    ("another VMM version is no problem", patched(GOOD, 5, b"\x09"), []),
    ("a header size of 1024", patched(GOOD, 8, word(1024)), [b"header size is 1024, not 512"]),
    ("a header size of 0", patched(GOOD, 8, word(0)), [b"header size is 0, not 512"]),
    ("counts of 121 over a full table", patched(FULL_IMAGE, 20, word(1)),
     [b"counts add up to 121, more than the 120 entries the header holds"]),
    ("counts far beyond 32 bits together",
     patched(patched(FULL_IMAGE, 12, word(0xFFFFFFFF)), 16, word(0xFFFFFFFF)),
     [b"counts add up to 8589934590, more than the 120 entries the header holds"]),
    ("an input count one too small: the last entry lies in the fill",
     patched(GOOD, 12, word(2)), [b"fill bytes are not zero: 3 of 460, the first at offset 52"]),
    ("an entry of width 12", patched(GOOD, 36, b"\x0c"),
     [b"entry 1 has width 12, not 8, 16, 32 or 64"]),
    ("an entry of subindex 255", patched(GOOD, 45, b"\xff"), [b"entry 3 has subindex 255"]),
    ("an entry with both faults", patched(GOOD, 52, b"\x00\xff"),
     [b"entry 5 has width 0, not 8, 16, 32 or 64", b"entry 5 has subindex 255"]),
    ("widths 8, 16, 32 and 64 and subindex 254 are right",
     patched(GOOD, 32, word(0x1000FE08) + word(0x1001FE10) + word(0x1002FE20) +
             word(0x1003FE40)), []),
    ("a reserved byte", patched(GOOD, 27, b"\x80"),
     [b"reserved bytes are not zero: 1 of 8, the first at offset 27"]),
    ("the last fill byte", patched(GOOD, 511, b"\x01"),
     [b"fill bytes are not zero: 1 of 456, the first at offset 511"]),
    ("every fault at once, reported in the order of the file",
     patched(patched(patched(patched(patched(GOOD, 0, b"KRPZ"), 8, word(256)), 24, b"\x01\x01"),
                     44, word(0x6071FF11)), 100, b"\x05"),
     [b"magic is not 4B 52 50 58 \"KRPX\"", b"header size is 256, not 512",
      b"reserved bytes are not zero: 2 of 8, the first at offset 24",
      b"entry 3 has width 17, not 8, 16, 32 or 64", b"entry 3 has subindex 255",
      b"fill bytes are not zero: 1 of 456, the first at offset 100"]),
]:
    CASES.append(inspect("corrupt: " + name, data, problems))

# --- truncated files ---------------------------------------------------------------------------
WRONG_MAGIC = b"magic is not 4B 52 50 58 \"KRPX\""


def too_short(size):
    return b"file is %d bytes long, shorter than the 512-byte header" % size


for size in [0, 2, 6, 22, 30, 40, 100, 511]:
    CASES.append(inspect("truncated to %d bytes" % size, GOOD[:size], [too_short(size)]))
CASES += [
    inspect("truncated, with a wrong magic", b"KRPY\x00\x01", [too_short(6), WRONG_MAGIC]),
    # Counts that would index far beyond the file: only what the file holds is read.
    inspect("truncated, with huge counts", patched(GOOD, 12, word(0xFFFFFFFF))[:100],
            [too_short(100), b"counts add up to 4294967298, more than the 120 entries the header "
                         b"holds"] +
            [b"entry %d has width 0, not 8, 16, 32 or 64" % slot for slot in range(6, 17)]),
]
assert b"version word: 00 01 (cut short)" in report(listing(GOOD[:6]), [])
assert b"magic: missing" in report(listing(b""), [])

# --- files that cannot be read -----------------------------------------------------------------
CASES += [
    case("a missing image", run("imginfo", "nope.usr", stdout=b"failed to open file nope.usr\n",
                                code=1)),
    case("a missing image with its mapping list",
         run("imginfo", "nope.usr", "m.txt", stdout=b"failed to open file nope.usr\n", code=1),
         given={"m.txt": WORKED_LIST}),
    case("a missing mapping list: no listing",
         run("imginfo", "img.usr", "nope.txt", stdout=b"failed to open file nope.txt\n", code=1),
         given={"img.usr": GOOD}),
    case("a directory as the image", run("imginfo", "dir", stdout=b"failed to read file dir\n",
                                         code=1),
         given={"dir": Dir()}, requires=("posix",)),
    case("a directory as the mapping list: no listing",
         run("imginfo", "img.usr", "dir", stdout=b"failed to read file dir\n", code=1),
         given={"img.usr": GOOD, "dir": Dir()}, requires=("posix",)),
]

# --- against a mapping list --------------------------------------------------------------------
for name, mapping, extra in [
    ("the list as bindscan writes it", MOTOR_LIST, []),
    ("sections out of order and extra semicolons", b";;inout;$24020008;out;$60710010;$24010220;"
     b"in;$60420010;$606C0020;$24000108", []),
    ("index letters of either case and decimal tokens",
     MOTOR_LIST.replace(b"$606C0020", b"$606c0020").replace(b"$24000108", b"603980040"), []),
    ("text past the first 2048 bytes is ignored",
     MOTOR_LIST + b";" * (2048 - len(MOTOR_LIST)) + b"in;$1;garbage", []),
    ("a value that differs", MOTOR_LIST.replace(b"$606C0020", b"$606C0120"),
     [b"entry 1 is 606C0020 in the image, 606C0120 in the mapping list"]),
    ("the first difference of a section is named",
     MOTOR_LIST.replace(b"$606C0020;$24000108", b"$606C0120;$24000109"),
     [b"entry 1 is 606C0020 in the image, 606C0120 in the mapping list"]),
    ("an entry more in the list",
     MOTOR_LIST.replace(b"inout;", b"$24010320;inout;"),
     [b"Outputs: count 2 in the image, 3 in the mapping list"]),
    ("an entry less in the list", MOTOR_LIST.replace(b"$24020008;", b""),
     [b"In-/Outputs: count 1 in the image, 0 in the mapping list"]),
    ("an entry moved to another section", MOTOR_LIST.replace(b"$24000108;out;", b"out;$24000108;"),
     [b"Inputs: count 3 in the image, 2 in the mapping list",
      b"entry 3 is 60710010 in the image, 24000108 in the mapping list"]),
    ("an empty list", b"", [b"mapping list is empty"]),
    ("a list imgpack cannot read", b"in;\n$60420010;",
     [b"mapping list parse error at: \\x0A$60420010"]),
    ("a number before the first keyword", b"$60420010;in;",
     [b"mapping list parse error at: 60420010"]),
    ("more entries than imgpack packs", b"in;" + b"$60420010;" * 121,
     [b"mapping list holds 121 entries, more than the 120 the header holds"]),
]:
    CASES.append(inspect("mapping list: " + name, GOOD, [], mapping, extra))

CASES += [
    inspect("mapping list with a corrupt image: both kinds of problem",
            patched(GOOD, 3, b"Y"), [b"magic is not 4B 52 50 58 \"KRPX\""], MOTOR_LIST),
    inspect("mapping list with an image too short for counts", GOOD[:20], [too_short(20)], MOTOR_LIST,
            [b"image holds no counts to compare with the mapping list"]),
    inspect("mapping list with a truncated image: its readable entries are compared",
            GOOD[:44], [too_short(44)], MOTOR_LIST.replace(b"$24000108", b"$24000208"),
            [b"entry 2 is 24000108 in the image, 24000208 in the mapping list"]),
]
