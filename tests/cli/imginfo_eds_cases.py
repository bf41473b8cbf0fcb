"""imginfo --eds: each entry's object from the drive's device description, and the entries that
do not fit it as problems. The description is a small one of our own, written here."""

import struct

from cli_runner import case, run
from imginfo_cases import USAGE, document, json_output, listing, report
from packed_image import image

EDS = (b"; A small drive for imginfo's checks\r\n"
       b"[FileInfo]\r\n"
       b"FileName=small.eds\r\n"
       b"\r\n"
       b"[1008]\r\n"
       b"ParameterName=Manufacturer device name\r\n"
       b"DataType=0x0009\r\n"
       b"AccessType=const\r\n"
       b"\r\n"
       b"[6040]\r\n"
       b"ParameterName=Controlword\r\n"
       b"DataType=0x0006\r\n"
       b"AccessType=RWW ; in any case\r\n"
       b"PDOMapping=1\r\n"
       b"\r\n"
       b"[6041]\r\n"
       b"ParameterName=Statusword\r\n"
       b"DataType=0x0006\r\n"
       b"AccessType=ro\r\n"
       b"PDOMapping=1\r\n"
       b"\r\n"
       b"[6060]\r\n"
       b"ParameterName=Modes of operation\r\n"
       b"DataType=0x0002\r\n"
       b"AccessType=rww\r\n"
       b"PDOMapping=1\r\n"
       b"\r\n"
       b"[606c]\r\n"
       b"ParameterName=Velocity actual value\r\n"
       b"DataType=0x0004\r\n"
       b"AccessType=ro\r\n"
       b"PDOMapping=1\r\n"
       b"\r\n"
       b"[2400]\r\n"
       b"ParameterName=User table\r\n"
       b"ObjectType=0x8\r\n"
       b"SubNumber=2\r\n"
       b"\r\n"
       b"[2400sub0]\r\n"
       b"ParameterName=Highest subindex\r\n"
       b"DataType=0x0005\r\n"
       b"AccessType=ro\r\n"
       b"\r\n"
       b"[2400sub1]\r\n"
       b"ParameterName=Gain\r\n"
       b"DataType=0x0008\r\n"
       b"AccessType=rw\r\n"
       b"PDOMapping=1\r\n")

NAMES = {0x1008: (b"Manufacturer device name", b"0x0009 VISIBLE_STRING"),
         0x6040: (b"Controlword", b"0x0006 UNSIGNED16"),
         0x6041: (b"Statusword", b"0x0006 UNSIGNED16"),
         0x6060: (b"Modes of operation", b"0x0002 INTEGER8"),
         0x606C: (b"Velocity actual value", b"0x0004 INTEGER32")}
SUBS = {(0x2400, 0): (b"Highest subindex", b"0x0005 UNSIGNED8"),
        (0x2400, 1): (b"Gain", b"0x0008 REAL32")}


def known(value):
    index, subindex = value >> 16, (value >> 8) & 0xFF
    if (index, subindex) in SUBS:
        return SUBS[(index, subindex)]
    return NAMES.get(index) if subindex == 0 else None


def entry_values(data):
    counts = struct.unpack_from("<3I", data, 12)
    return struct.unpack_from("<%dI" % sum(counts), data, 32)


def with_objects(data):
    """The listing, each entry's line with its object's name and type where the description has
    the object."""
    values = entry_values(data)
    lines = []
    for line in listing(data):
        slot = len([n for n in lines if n.startswith(b"entry ")])
        if line.startswith(b"entry ") and known(values[slot]):
            line += b" name \"%s\" type %s" % known(values[slot])
        lines.append(line)
    return lines


def json_with_objects(data, problems, remarks=()):
    """The JSON listing, each entry with its object's name and type, null where the description
    does not have the object; then the remarks."""
    value = document(data, problems)
    for entry, raw in zip(value["entries"], entry_values(data)):
        found = known(raw)
        entry["parameterName"] = found[0].decode() if found else None
        entry["dataType"] = found[1].decode() if found else None
    value["remarks"] = [{"severity": severity, "text": text.decode()} for severity, text in remarks]
    return json_output(value)


def eds_report(lines, problems, remarks=(), mapping=None):
    """The whole output with --eds: the listing, the mapping list's line, the remarks (lines that
    count as no problem), every problem and their count."""
    if mapping is not None:
        lines = lines + [b"mapping list: " + mapping]
    lines = lines + [severity.encode() + b": " + text for severity, text in remarks]
    lines = lines + [b"problem: " + p for p in problems] + [b"problems: %d" % len(problems)]
    return b"".join(line + b"\n" for line in lines)


def line_of(eds, text):
    """The line of the description that begins with text."""
    return eds[:eds.index(text)].count(b"\n") + 1


FITTING = image([0x60410010, 0x606C0020], [0x60400010, 0x60600008], [0x24000120])
FITTING_LIST = b"in;$60410010;$606C0020;out;$60400010;$60600008;inout;$24000120;"
MISFITS = image([0x60400020, 0x20000010, 0x24000510], [0x60410010, 0x10080020], [0x60410010])
MISFIT_PROBLEMS = [
    b"entry 0 has width 32, but object 0x6040 subindex 0 is 0x0006 UNSIGNED16, 16 bits",
    b"entry 1: object 0x2000 is not in the device description",
    b"entry 2: object 0x2400 has no subindex 5 in the device description",
    b"entry 3 is in Outputs and needs write access, but object 0x6041 subindex 0 has AccessType ro",
    b"entry 4 has width 32, but object 0x1008 subindex 0 is 0x0009 VISIBLE_STRING, which no width "
    b"can map",
    b"entry 4 is in Outputs and needs write access, but object 0x1008 subindex 0 has AccessType "
    b"const",
    b"entry 5 is in In-/Outputs and needs read and write access, but object 0x6041 subindex 0 has "
    b"AccessType ro",
]


MISFIT_REMARKS = [("warning", b"entry 4: object 0x1008 subindex 0 cannot be mapped into a PDO (no "
                              b"PDOMapping key)")]


def broken(name, eds, line, message, requires=()):
    return case("a description without an object ends the run before the listing: " + name,
                run("imginfo", "--eds", "d.eds", "img.usr",
                    stdout=b"device description d.eds is broken: line %d: %s\n" % (line, message),
                    code=1),
                given={"img.usr": FITTING, "d.eds": eds}, requires=requires)


def remarked(name, eds, remarks, data=FITTING, requires=()):
    """An image whose entries fit the description, which has findings that are no problem."""
    return case(name, run("imginfo", "--eds", "d.eds", "img.usr",
                          stdout=eds_report(with_objects(data), [], remarks)),
                given={"img.usr": data, "d.eds": eds}, requires=requires)


LIMIT = 64 * 1024 * 1024

CONTINUED = EDS.replace(b"AccessType=RWW ; in any case\r\n",
                        b"AccessType=RWW ; in any case\r\nDefaultValue=first\r\nsecond\r\n")

A_LINE = EDS.count(b"\n") + 1  # the first [a]: object 0x000A, without its keys, repeated


def a_remark(line, message):
    return ("warning", b"device description line %d: [a] %s" % (line, message))


A_REMARKS = ([a_remark(A_LINE, b"has no DataType"), a_remark(A_LINE, b"has no AccessType"),
              a_remark(A_LINE + 1, b"appears a second time; this later one counts"),
              a_remark(A_LINE + 1, b"has no DataType"), a_remark(A_LINE + 1, b"has no AccessType")] +
             [a_remark(line, b"appears a second time; this later one counts")
              for line in range(A_LINE + 2, A_LINE + 21)] +
             [("note", b"%d more [eds-duplicate-section] findings of the device description not "
                       b"shown" % (1500000 - 1 - 20)),
              ("note", b"%d more [eds-missing-key] findings of the device description not shown"
               % (2 * 1500000 - 4))])

CASES = [
    case("every entry fits: each line gains its object's name and type",
         run("imginfo", "--eds", "d.eds", "img.usr", "m.txt",
             stdout=report(with_objects(FITTING), [], b"m.txt")),
         run("imginfo", "img.usr", "m.txt", "--eds=d.eds",
             stdout=report(with_objects(FITTING), [], b"m.txt")),
         # Without the option the listing is the one it always was.
         run("imginfo", "img.usr", "m.txt", stdout=report(listing(FITTING), [], b"m.txt")),
         given={"img.usr": FITTING, "m.txt": FITTING_LIST, "d.eds": EDS}),
    case("a missing object or subindex, a width and an access that do not fit are problems; an "
         "object that cannot be mapped into a PDO is a warning",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=eds_report(with_objects(MISFITS), MISFIT_PROBLEMS, MISFIT_REMARKS), code=1),
         run("imginfo", "--format", "json", "--eds", "d.eds", "img.usr",
             stdout=json_with_objects(MISFITS, MISFIT_PROBLEMS, MISFIT_REMARKS), code=1),
         given={"img.usr": MISFITS, "d.eds": EDS}),
    case("the image's own problems come first",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=report(with_objects(image([0x60410011])),
                           [b"entry 0 has width 17, not 8, 16, 32 or 64"]), code=1),
         given={"img.usr": image([0x60410011]), "d.eds": EDS}),
    case("a description that cannot be opened",
         run("imginfo", "--eds", "none.eds", "img.usr",
             stdout=b"failed to open file none.eds\n", code=1),
         given={"img.usr": FITTING}),
    broken("binary garbage", b"\x00\x01\xff garbage\n\x89PNG\r\n\x1a\n", 1,
           b"the control byte \\x00 has no place in a device description"),
    # 6 MB of lines of one control byte each: the first fault ends it, in a fraction of a second.
    broken("3 million faulty lines", b"\x01\n" * 3000000, 1,
           b"the control byte \\x01 has no place in a device description", ("posix",)),
    case("a description without an object and without a fault",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=b"device description d.eds is broken: it holds no object section such as "
                    b"[6040]\n", code=1),
         given={"img.usr": FITTING, "d.eds": b"[FileInfo]\nFileName=d.eds\n"}),
    case("a fault in an object an entry maps is a problem of that entry",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=eds_report(with_objects(FITTING), [
                 b"entry 0: object 0x6041 subindex 0 has a fault in the device description: line "
                 b"19: [6041]: AccessType 'r' is unknown; the known ones are ro, wo, rw, rwr, rww "
                 b"and const"]), code=1),
         given={"img.usr": FITTING,
                "d.eds": EDS.replace(b"AccessType=ro\r\nPDOMapping=1", b"AccessType=r\r\n"
                                     b"PDOMapping=1", 1)}),
    case("a fault in an object no entry maps is a warning, and no problem",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=eds_report(with_objects(FITTING), [], [
                 ("warning", b"device description line 8: [1008]: AccessType 'x' is unknown; the "
                             b"known ones are ro, wo, rw, rwr, rww and const")])),
         run("imginfo", "--format", "json", "--eds", "d.eds", "img.usr",
             stdout=json_with_objects(FITTING, [], [
                 ("warning", b"device description line 8: [1008]: AccessType 'x' is unknown; the "
                             b"known ones are ro, wo, rw, rwr, rww and const")])),
         given={"img.usr": FITTING, "d.eds": EDS.replace(b"AccessType=const", b"AccessType=x")}),
    remarked("a value with a raw line break is cut there, with a warning", CONTINUED, [
        ("warning", b"device description line %d: [6040]: the line continues the value of "
                    b"DefaultValue on line %d; the value ends where that line does"
         % (line_of(CONTINUED, b"second"), line_of(CONTINUED, b"DefaultValue")))]),
    remarked("an empty value counts as missing, with a warning where it matters",
             EDS.replace(b"FileName=small.eds", b"FileName=\r\nLastEDS=")
             .replace(b"[2400]\r\n", b"[2400]\r\nDefaultValue=\r\nCompactSubObj=\r\n"), [
                 ("warning", b"device description line %d: [2400]: CompactSubObj has an empty "
                             b"value; it counts as missing" % (line_of(EDS, b"[2400]") + 3))]),
    remarked("# lines are comments, with a note", b"# by hand\r\n" + EDS + b"# the end\r\n", [
        ("note", b"device description line 1: a line that begins with # is taken for a comment; "
                 b"the format's comments begin with ;")]),
    remarked("findings are capped per code: 1.5 million repeated [a] sections",
             EDS + b"[a]\n" * 1500000, A_REMARKS, requires=("posix",)),
    remarked("a repeated section is a warning, no problem: the later one counts",
             EDS.replace(b"Statusword", b"Old name") +
             b"[6041]\nParameterName=Statusword\nDataType=0x0006\nAccessType=ro\nPDOMapping=1\n",
             [("warning", b"device description line %d: [6041] appears a second time; this later "
                          b"one counts" % A_LINE)], data=image([0x60410010])),
    # Of a line only the first KiB is kept: the name is shown cut, with its length.
    case("a ParameterName too long to keep is shown cut, with its length",
         run("imginfo", "--eds", "d.eds", "img.usr", stdout=eds_report(
             [line.replace(b'name "Statusword"', b'name "%s... (3000000 bytes)"' % (b"\xc3\xa9" * 128))
              for line in with_objects(FITTING)], [])),
         given={"img.usr": FITTING,
                "d.eds": EDS.replace(b"ParameterName=Statusword",
                                     b"ParameterName=" + b"\xc3\xa9" * 1500000)}),
] + [
    case("line ends and encodings are read as editors read them: " + name,
         run("imginfo", "--eds", "d.eds", "img.usr", stdout=report(with_objects(FITTING), [])),
         given={"img.usr": FITTING, "d.eds": eds})
    for name, eds in [
        ("LF", EDS.replace(b"\r\n", b"\n")),
        ("CR CR LF", EDS.replace(b"\r\n", b"\r\r\n")),
        ("a lone CR", EDS.replace(b"\r\n", b"\r")),
        ("a trailing Ctrl-Z", EDS + b"\x1a"),
        ("UTF-16 LE with a byte order mark", EDS.decode().encode("utf-16-le").join(
            [b"\xff\xfe", b""])),
        ("UTF-16 BE without one", EDS.decode().encode("utf-16-be")),
    ]
] + [
    case("usage: --eds without its file", run("imginfo", "img.usr", "--eds", stdout=USAGE, code=1),
         given={"img.usr": FITTING}),
    case("usage: --eds twice",
         run("imginfo", "--eds", "d.eds", "--eds=d.eds", "img.usr", stdout=USAGE, code=1),
         given={"img.usr": FITTING, "d.eds": EDS}),
    case("a description past 64 MiB is refused before it is read",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=b"device description d.eds is larger than 64 MiB and is not read; a device "
                    b"description is far smaller\n", code=1),
         given={"img.usr": FITTING, "d.eds": b";" * (LIMIT + 1)}, requires=("posix",)),
]

# A name in Latin-1, as older descriptions have them: its byte shows as \xNN in the listing and in
# the JSON alike, as mapcheck's notes show it.
LATIN1 = EDS.replace(b"ParameterName=Statusword", b"ParameterName=Status\xfcword")
CASES.append(
    case("a name that is not UTF-8 shows its bytes as \\xNN in the listing and in JSON alike",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=report([line.replace(b'name "Statusword"', b'name "Status\\xFCword"')
                            for line in with_objects(FITTING)], [])),
         run("imginfo", "--format", "json", "--eds", "d.eds", "img.usr",
             stdout=json_with_objects(FITTING, []).replace(b'"Statusword"',
                                                          b'"Status\\\\xFCword"')),
         given={"img.usr": FITTING, "d.eds": LATIN1}))
