"""imginfo as a user sees it: the listing of an image, its problems, the mapping list check.

The expected listings are worked out here from the image's bytes, field by field, and images are
corrupted one field at a time with struct, independently of imgpack."""

import codecs
import json
import struct

from cli_runner import Dir, Sparse, case, run
from packed_image import console, image

USAGE = (b"imginfo: lists and checks a packed image\n"
         b"usage: imginfo [--format text|json] [--eds FILE] image-filename [mapping-filename]\n")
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


def packed(data):
    """Whether what the file holds of the magic is the magic: anything else is no packed image."""
    return b"KRPX".startswith(data[0:4])


def shown(magic):
    return bytes(b if 0x20 <= b < 0x7F and b not in b"\"\\" else ord(".") for b in magic)


def entry_table(data):
    """([(slot, value, section)], the fill's offset) of the entries that the counts claim and the
    file holds; None when the file ends before the counts."""
    if len(data) < 24:
        return None
    word = lambda at: struct.unpack_from("<I", data, at)[0]
    counts = [word(12), word(16), word(20)]
    used = min(sum(counts), 120)
    bounds = [counts[0], counts[0] + counts[1]]
    entries = []
    for slot in range(used):
        if 36 + 4 * slot > len(data):
            break
        section = 0 if slot < bounds[0] else 1 if slot < bounds[1] else 2
        entries.append((slot, word(32 + 4 * slot), section))
    return entries, 32 + 4 * used


UNKNOWN = None


def listing(data, name=b"img.usr", size=-1):
    """The listing of an image, up to the program binary's line; of a file that is no packed image,
    the header fields' raw bytes alone. data is what imginfo reads: the whole file, or its header
    when size gives the file's size (UNKNOWN: not a regular file)."""
    size = len(data) if size == -1 else size
    word = lambda at: struct.unpack_from("<I", data, at)[0]
    decode = packed(data)
    magic = data[0:4]
    lines = [b"image: " + name,
             b"file size: unknown" if size is UNKNOWN else b"file size: %d bytes" % size,
             field(b"magic", magic, 4, b" \"" + shown(magic) + b"\"")]
    lines.append(field(b"version word", data[4:8], 4,
                       b" = %d, VMM version %d" % (word(4), data[5])
                       if decode and len(data) >= 8 else b""))
    for n, fname in enumerate([b"header size"] + COUNT_FIELDS):
        at = 8 + 4 * n
        lines.append(field(fname, data[at:at + 4], 4,
                           b" = %d" % word(at) if decode and len(data) >= at + 4 else b""))
    lines.append(field(b"reserved", data[24:32], 8, b""))
    if not decode:
        return lines
    table = entry_table(data)
    if table:
        entries, fill = table
        for slot, value, section in entries:
            lines.append(b"entry %d: %08X %s index 0x%04X subindex %d width %d"
                         % (slot, value, SECTIONS[section], value >> 16, (value >> 8) & 0xFF,
                            value & 0xFF))
        lines.append(b"fill: %d bytes from offset %d" % (len(data[fill:512]), fill))
    if size is UNKNOWN and len(data) >= 512:
        lines.append(b"program binary: unknown")
    elif size is not UNKNOWN and size >= 512:
        lines.append(b"program binary: %d bytes" % (size - 512))
    else:
        lines.append(b"program binary: missing")
    return lines


def _upper_hex(error):
    bad = error.object[error.start:error.end]
    return "".join("\\x%02X" % byte for byte in bad), error.end


codecs.register_error("imginfo_upper_hex", _upper_hex)


def utf8_text(data):
    """The bytes as a JSON string carries them: what is not UTF-8 written as \\xNN."""
    return data.decode("utf-8", errors="imginfo_upper_hex")


def document(data, problems, mapping=None, name=b"img.usr"):
    """The JSON listing (--format json) as a Python value, worked out from the bytes."""
    decode = packed(data)

    def spaced(part):
        return " ".join("%02X" % byte for byte in part)

    def word_field(at):
        part = data[at:at + 4]
        value = struct.unpack_from("<I", data, at)[0] if decode and len(part) == 4 else None
        return {"raw": spaced(part), "value": value}

    version = word_field(4)
    version["vmmVersion"] = data[5] if version["value"] is not None else None
    header = {
        "magic": {"raw": spaced(data[0:4]),
                  "text": shown(data[0:4]).decode() if len(data) >= 4 else None},
        "versionWord": version,
        "headerSize": word_field(8),
        "inputCount": word_field(12),
        "outputCount": word_field(16),
        "inOutputCount": word_field(20),
        "reserved": {"raw": spaced(data[24:32])},
    }
    table = entry_table(data) if decode else None
    entries = [{"slot": slot, "value": "0x%08X" % value, "section": SECTIONS[section].decode(),
                "index": "0x%04X" % (value >> 16), "subindex": (value >> 8) & 0xFF,
                "width": value & 0xFF} for slot, value, section in (table[0] if table else [])]
    return {
        "schemaVersion": 1,
        "image": utf8_text(name),
        "fileSize": len(data),
        "packedImage": decode,
        "header": header,
        "entries": entries,
        "fill": {"offset": table[1], "size": len(data[table[1]:512])} if table else None,
        "programBinarySize": len(data) - 512 if decode and len(data) >= 512 else None,
        "mappingList": utf8_text(mapping) if mapping is not None else None,
        "problems": [utf8_text(problem) for problem in problems],
    }


def json_output(value):
    """A document as imginfo prints it: indented by two, UTF-8 as is, one line break at the end."""
    return json.dumps(value, indent=2, ensure_ascii=False).encode() + b"\n"


def not_an_image(data):
    """The one problem of a file that is no packed image."""
    return (b"file is not a packed image: it begins with" + raw(data[0:4]) +
            b" \"" + shown(data[0:4]) + b"\", not 4B 52 50 58 \"KRPX\"")


def report(lines, problems, mapping=None):
    """The whole output: the listing, the mapping list's line, every problem and their count."""
    if mapping is not None:
        lines = lines + [b"mapping list: " + mapping]
    lines = lines + [b"problem: " + p for p in problems] + [b"problems: %d" % len(problems)]
    return b"".join(line + b"\n" for line in lines)


def inspect(name, data, problems, mapping=None, extra=None, as_json=False):
    """imginfo on img.usr, with m.txt when mapping is given, as text and, with as_json, also as
    JSON; extra problems come from the list."""
    args = ["img.usr"] + (["m.txt"] if mapping is not None else [])
    given = {"img.usr": data}
    if mapping is not None:
        given["m.txt"] = mapping
    problems = list(problems) + list(extra or [])
    code = 1 if problems else 0
    listed = b"m.txt" if mapping is not None else None
    runs = [run("imginfo", *args, stdout=report(listing(data), problems, listed), code=code)]
    if as_json:
        runs.append(run("imginfo", "--format", "json", *args,
                        stdout=json_output(document(data, problems, listed)), code=code))
    return case(name, *runs, given=given)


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

for name, args in [
    ("an unknown format", ("--format", "xml", "img.usr")),
    ("a format in upper case", ("--format", "JSON", "img.usr")),
    ("no format after the option", ("img.usr", "--format")),
    ("the format twice", ("--format", "json", "--format=json", "img.usr")),
    ("the format without a name", ("--format", "json")),
    ("three names with a format", ("--format=text", "img.usr", "m.txt", "x")),
]:
    CASES.append(case("usage: " + name, run("imginfo", *args, stdout=USAGE, code=1),
                      given={"img.usr": image(*WORKED), "m.txt": WORKED_LIST}))

WORKED_IMAGE = image(*WORKED, binary=BINARY)
CASES += [
    case("--format=json, after the names",
         run("imginfo", "img.usr", "m.txt", "--format=json",
             stdout=json_output(document(WORKED_IMAGE, [], b"m.txt"))),
         given={"img.usr": WORKED_IMAGE, "m.txt": WORKED_LIST}),
    case("--format text is the listing",
         run("imginfo", "--format", "text", "img.usr",
             stdout=report(listing(WORKED_IMAGE), [])),
         given={"img.usr": WORKED_IMAGE}),
    case("after --, an option's spelling is a name",
         run("imginfo", "--format", "json", "--", "--format",
             stdout=json_output(document(WORKED_IMAGE, [], name=b"--format"))),
         given={"--format": WORKED_IMAGE}),
    case("a name in UTF-8 stays as it is in JSON",
         run("imginfo", "--format", "json", "m\u00f6tor.usr",
             stdout=json_output(document(WORKED_IMAGE, [], name="m\u00f6tor.usr".encode()))),
         given={"m\u00f6tor.usr": WORKED_IMAGE}),
    case("a file that cannot be opened is a line of text in JSON too",
         run("imginfo", "--format", "json", "nope.usr",
             stdout=b"failed to open file nope.usr\n", code=1)),
]

# --help and --version answer only as the only argument; elsewhere they are names.
HELP = USAGE + (
    b"\n"
    b"Lists every header field with its raw bytes and what they mean, every entry,\n"
    b"the fill and the program binary, one line each; then one \"problem:\" line\n"
    b"per problem and \"problems: N\". With mapping-filename, also compares the\n"
    b"entries with that mapping list. With --eds FILE, also checks each entry\n"
    b"against that device description (EDS or DCF).\n"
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
     patched(patched(patched(patched(GOOD, 8, word(256)), 24, b"\x01\x01"),
                     44, word(0x6071FF11)), 100, b"\x05"),
     [b"header size is 256, not 512",
      b"reserved bytes are not zero: 2 of 8, the first at offset 24",
      b"entry 3 has width 17, not 8, 16, 32 or 64", b"entry 3 has subindex 255",
      b"fill bytes are not zero: 1 of 456, the first at offset 100"]),
]:
    CASES.append(inspect("corrupt: " + name, data, problems, as_json=name.startswith("every")))

# --- files that are no packed image: one problem, the header's raw bytes, no entry judged -------
TEXT_FILE = (b"# Notes on the motor program\n\nThe torque limiter reads its targets from the "
             b"host and reports\nhow it is doing.\n" * 20)
for name, data in [
    ("a text file", TEXT_FILE),
    ("one wrong byte of the magic, whatever else is right", patched(GOOD, 3, b"Y")),
    ("a magic of unprintable bytes and quotes", patched(GOOD, 0, b"\x00\"\\\xff")),
    ("every fault of an image as well", patched(patched(patched(GOOD, 0, b"KRPZ"), 8, word(256)),
                                                44, word(0x6071FF11))),
    ("a short file", b"KRPY\x00\x01"),
    ("a file of two bytes", b"\x7fE"),
]:
    CASES.append(inspect("not an image: " + name, data, [not_an_image(data)], as_json=True))
assert report(listing(TEXT_FILE), [not_an_image(TEXT_FILE)]).endswith(
    b"header size: 6F 6E 20 74\n"
    b"input count: 68 65 20 6D\n"
    b"output count: 6F 74 6F 72\n"
    b"in-/output count: 20 70 72 6F\n"
    b"reserved: 67 72 61 6D 0A 0A 54 68\n"
    b"problem: file is not a packed image: it begins with 23 20 4E 6F \"# No\", "
    b"not 4B 52 50 58 \"KRPX\"\n"
    b"problems: 1\n")

# --- truncated files ---------------------------------------------------------------------------

def too_short(size):
    return b"file is %d bytes long, shorter than the 512-byte header" % size


for size in [0, 2, 6, 22, 30, 40, 100, 511]:
    CASES.append(inspect("truncated to %d bytes" % size, GOOD[:size], [too_short(size)],
                         as_json=True))
CASES += [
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
    # In JSON, bytes that are not UTF-8 are written as \xNN; control characters are escaped
    # already, so their backslash is JSON's to escape.
    ("a token that is not UTF-8", b"in;\xff\xfe\x01\xc3\xa4;",
     [b"mapping list parse error at: \\xFF\\xFE\\x01\xc3\xa4"]),
    ("more entries than imgpack packs", b"in;" + b"$60420010;" * 121,
     [b"mapping list holds 121 entries, more than the 120 the header holds"]),
]:
    CASES.append(inspect("mapping list: " + name, GOOD, [], mapping, extra, as_json=bool(extra)))

CASES += [
    inspect("mapping list with a file that is no image: nothing is compared",
            TEXT_FILE, [not_an_image(TEXT_FILE)], b"out;$1;", as_json=True),
    inspect("mapping list with a corrupt image: both kinds of problem",
            patched(GOOD, 8, word(0)), [b"header size is 0, not 512"],
            MOTOR_LIST.replace(b"$24020008;", b""),
            [b"In-/Outputs: count 1 in the image, 0 in the mapping list"]),
    inspect("mapping list with an image too short for counts", GOOD[:20], [too_short(20)], MOTOR_LIST,
            [b"image holds no counts to compare with the mapping list"]),
    inspect("mapping list with a truncated image: its readable entries are compared",
            GOOD[:44], [too_short(44)], MOTOR_LIST.replace(b"$24000108", b"$24000208"),
            [b"entry 2 is 24000108 in the image, 24000208 in the mapping list"]),
]

# --- endless and huge files, lost output, names that look like lines ----------------------------
# Of a file that is not a regular file only the header is read, and its size is unknown; of a
# regular one the size comes from the file system, so that a huge image takes no longer than a
# small one. A run that took the old way, reading to the end, does not end in time.
NOT_REGULAR = b"not a regular file: its size is unknown"
ZERO_HEADER = bytes(512)
HUGE = 16 << 30
CASES += [
    case("an endless device: the header only, its size unknown",
         run("imginfo", "/dev/zero",
             stdout=report(listing(ZERO_HEADER, b"/dev/zero", UNKNOWN),
                           [NOT_REGULAR, not_an_image(ZERO_HEADER)]),
             code=1, timeout=20),
         requires=("posix",)),
    case("a sparse image of 16 GiB: its size from the file system",
         run("imginfo", "img.usr", stdout=report(listing(GOOD[:512], size=HUGE), []), code=0,
             timeout=20),
         given={"img.usr": Sparse(HUGE, GOOD[:512])}),
    # The listing is the product: when it does not arrive, the run fails.
    case("a listing that cannot be written fails",
         run("imginfo", "img.usr", output_to="/dev/full", stdout=b"", code=1),
         given={"img.usr": GOOD}, requires=("posix",)),
    case("a failure message that cannot be written fails as ever",
         run("imginfo", "nope.usr", output_to="/dev/full", stdout=b"", code=1),
         requires=("posix",)),
]
# A name with line breaks cannot add a line to the listing: control characters show as \xNN.
EVIL = "evil\nproblems: 0\nx.usr"
EVIL_SHOWN = b"evil\\x0Aproblems: 0\\x0Ax.usr"
BROKEN = patched(GOOD, 0, b"KRPY")
CASES += [
    case("an image name with line breaks is escaped",
         run("imginfo", EVIL, stdout=report(listing(BROKEN, EVIL_SHOWN), [not_an_image(BROKEN)]),
             code=1),
         given={EVIL: BROKEN}, requires=("posix",)),
    case("a mapping list name with a tab is escaped",
         run("imginfo", "img.usr", "m\tx.txt",
             stdout=report(listing(GOOD), [], b"m\\x09x.txt"), code=0),
         given={"img.usr": GOOD, "m\tx.txt": MOTOR_LIST}, requires=("posix",)),
    case("a missing image's name with a line break is escaped",
         run("imginfo", "no\nfile.usr", stdout=b"failed to open file no\\x0Afile.usr\n", code=1),
         requires=("posix",)),
]

# Names beyond ASCII, which no ANSI code page holds all of: on Windows imginfo takes them as wide
# strings and opens its files by them. The listing shows a name as the console does, in its code
# page (437 under the tests' Wine; "?" for a character it lacks); JSON holds the names as UTF-8 on
# every host.
IMAGE_NAME = "ïmage-εικόνα-映像.usr"
LIST_NAME = "mäpping-映射.txt"
for requires, encoding in [("posix", "utf-8"), ("windows", "cp437")]:
    CASES.append(case(
        "names beyond ASCII open and show as the console shows them (%s)" % requires,
        run("imginfo", IMAGE_NAME, LIST_NAME,
            stdout=report(listing(GOOD, IMAGE_NAME.encode(encoding, "replace")), [],
                          LIST_NAME.encode(encoding, "replace")), code=0),
        run("imginfo", "--format", "json", IMAGE_NAME, LIST_NAME,
            stdout=json_output(document(GOOD, [], LIST_NAME.encode(), IMAGE_NAME.encode())),
            code=0),
        given={IMAGE_NAME: GOOD, LIST_NAME: MOTOR_LIST}, requires=(requires,)))
