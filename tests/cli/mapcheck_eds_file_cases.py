"""Device descriptions as real-world files come, and broken ones. A fault is judged by what it
touches: in an object a statement maps it is an error at the statement, with a note at the
description's line; anywhere else a warning at its line. Findings are capped per code."""

from cli_runner import case, run
from mapcheck_fixtures import as_programs, diag, gcc, in_three_formats, left_out, note, statements

CONTROL = b"map U16 control as input 0x6040:0\n"
GOOD_6040 = b"[6040]\nParameterName=Controlword\nDataType=0x0006\nAccessType=rww\nPDOMapping=1\n"
CONTROL_OBJECT = {"index": "0x6040", "subindex": 0, "width": 16, "parameterName": "Controlword",
                  "dataType": "0x0006", "accessType": "rww", "pdoMapping": True,
                  "section": {"file": "d.eds", "line": 1}}
CASES = []


def eds_warning(line, column, code, message, *notes):
    return diag("d.eds", line, column, "warning", code, message, *notes)


def faulty_6040(*notes):
    """The statement's error for a fault in the object it maps."""
    return diag("prog.cpp", 1, 28, "error", notes[0][1],
                "object 0x6040 subindex 0 has a fault in the device description",
                *[note("d.eds", line, column, message) for line, _, column, message in notes])


def no_objects():
    return diag("d.eds", 0, 0, "error", "eds-no-objects",
                "the file holds no object section such as [6040]; it is no device description")


def checked(name, eds, diags, objects=None, left=(), requires=()):
    given = {"d.eds": eds, "prog.cpp": CONTROL}
    CASES.extend(in_three_formats(name, ["--eds", "d.eds", "prog.cpp"], given, diags,
                                  statements("prog.cpp", CONTROL, objects), requires=requires,
                                  left=left))


checked("binary garbage holds no object: the file fails, its findings say why",
        b"\x00\x01\xff garbage\n\x89PNG\r\n\x1a\n[6040\n",
        [no_objects(),
         eds_warning(1, 1, "eds-syntax",
                     "the control byte \\x00 has no place in a device description"),
         eds_warning(2, 1, "eds-syntax",
                     "the line is neither a [section] header, a KEY=VALUE line nor a ; comment"),
         eds_warning(3, 1, "eds-syntax",
                     "the control byte \\x1A has no place in a device description"),
         eds_warning(4, 1, "eds-syntax",
                     "a section header reads [NAME] and nothing follows it but a ; comment")])

checked("a fault in the object a statement maps: an error at the statement, a note at the line",
        b"[6040]\nParameterName=Controlword\nAccessType=rw\n",
        [faulty_6040((1, "eds-missing-key", 1, "[6040] has no DataType")),
         diag("prog.cpp", 1, 28, "warning", "od-not-pdo-mappable",
              "object 0x6040 subindex 0 cannot be mapped into a PDO (no PDOMapping key)",
              note("d.eds", 1, 1, "'Controlword': DataType missing, AccessType rw"))],
        {1: dict(CONTROL_OBJECT, width=None, dataType=None, accessType="rw", pdoMapping=False)})

# The fault that lost a whole file for years: subindex 255 is reserved, 0 to 254 plainly exist.
checked("a fault in an object no statement maps: a warning, and the file is read",
        GOOD_6040 + b"[1003]\nParameterName=Errors\nObjectType=0x8\nCompactSubObj=255\n"
        b"DataType=0x0007\nAccessType=ro\n",
        [eds_warning(9, 15, "eds-bad-value", "[1003]: CompactSubObj '255' is not a number from 0 "
                                             "to 254; read as 254")],
        {1: CONTROL_OBJECT})

checked("a value with a raw line break: a warning, the value ends with its line",
        GOOD_6040.replace(b"PDOMapping=1\n", b"DefaultValue=first part\nsecond part\n\n"
                          b"PDOMapping=1\n"),
        [eds_warning(6, 1, "eds-continuation-line",
                     "[6040]: the line continues the value of DefaultValue on line 5; the value "
                     "ends where that line does")],
        {1: CONTROL_OBJECT})

checked("an empty value counts as missing, with a warning where it changes the fit",
        GOOD_6040.replace(b"PDOMapping=1", b"PDOMapping=\nDefaultValue=\nLowLimit= ; none")
        + b"[FileInfo]\nLastEDS=\n",
        [diag("prog.cpp", 1, 28, "warning", "od-not-pdo-mappable",
              "object 0x6040 subindex 0 cannot be mapped into a PDO (no PDOMapping key)",
              note("d.eds", 1, 1, "'Controlword': DataType 0x0006 UNSIGNED16, AccessType rww")),
         eds_warning(5, 1, "eds-empty-value",
                     "[6040]: PDOMapping has an empty value; it counts as missing")],
        {1: dict(CONTROL_OBJECT, pdoMapping=False)})

checked("# lines are comments, with a note",
        b"# written by hand\n" + GOOD_6040 + b"# the end\n",
        [diag("d.eds", 1, 1, "note", "eds-hash-comment",
              "a line that begins with # is taken for a comment; the format's comments begin "
              "with ;")],
        {1: dict(CONTROL_OBJECT, section={"file": "d.eds", "line": 2})})

# Line ends as editors count them: the warning's line is the one an editor shows.
UNUSED_FAULT = GOOD_6040 + b"[6041]\nDataType=0x0006\nAccessType=r\n"
for name, eds, line in [
        ("CR CR LF ends two lines", UNUSED_FAULT.replace(b"\n", b"\r\r\n"), 15),
        ("a lone CR ends a line", UNUSED_FAULT.replace(b"\n", b"\r"), 8),
        ("a trailing Ctrl-Z ends the file", UNUSED_FAULT + b"\x1a", 8),
        ("UTF-16 with a byte order mark", UNUSED_FAULT.decode().encode("utf-16"), 8),
        ("UTF-16 without one", UNUSED_FAULT.decode().encode("utf-16-be"), 8)]:
    checked("line ends and encodings: " + name, eds,
            [eds_warning(line, 12, "eds-bad-value", "[6041]: AccessType 'r' is unknown; the known "
                                                     "ones are ro, wo, rw, rwr, rww and const")],
            {1: CONTROL_OBJECT})

for name, eds, diags in [
    ("an unknown ObjectType in the mapped object",
     b"[6040]\nObjectType=0x3\nDataType=0x0006\nAccessType=rw\nPDOMapping=1\n",
     [faulty_6040((2, "eds-bad-value", 12, "[6040]: ObjectType '0x3' is unknown; the known ones "
                                           "are 0x2, 0x5, 0x6, 0x7, 0x8 and 0x9"))]),
    ("numbers out of range, and an AccessType nobody knows",
     b"[10000]\n[6040]\nDataType=0x10000\nAccessType=rx ; typo\nPDOMapping=2\n",
     [faulty_6040((3, "eds-bad-value", 10,
                   "[6040]: DataType '0x10000' is not a number from 0 to 65535")),
      faulty_6040((4, "eds-bad-value", 12, "[6040]: AccessType 'rx' is unknown; the known ones "
                                           "are ro, wo, rw, rwr, rww and const")),
      faulty_6040((5, "eds-bad-value", 12, "[6040]: PDOMapping '2' is not a number from 0 to 1")),
      eds_warning(1, 1, "eds-bad-value", "[10000]: the index is past 0xFFFF or the subindex past "
                                         "0xFF")]),
    ("a section twice: the later one counts, with a warning",
     b"[6040]\nDataType=0x0007\nAccessType=ro\nPDOMapping=1\n"
     b"[6040]\nDataType=0x0006\nAccessType=rw\nPDOMapping=1\n",
     [eds_warning(5, 1, "eds-duplicate-section",
                  "[6040] appears a second time; this later one counts",
                  note("d.eds", 1, 1, "the earlier [6040] is here"))]),
    ("a key before any section touches no object",
     b"FileName=d.eds\n[6040]\nDataType=6\nAccessType=rw\nPDOMapping=1\n",
     [eds_warning(1, 1, "eds-syntax", "a KEY=VALUE line stands before any [section]")]),
    ("read tolerantly: BOM, CR LF, comments, any case, hex, octal and decimal, $NODEID",
     b"\xef\xbb\xbf; drive\r\n\r\n[0X6040]\r\n  parametername = Controlword ; the word\r\n"
     b"OBJECTTYPE=07\r\nDATATYPE=6\r\nDefaultValue=$NODEID+0x200\r\naccesstype=RWW\r\n"
     b"pdomapping=0x1\r\n", []),
]:
    exit_code = 1 if any(d["severity"] == "error" for d in diags) else 0
    CASES.append(case(name, run("mapcheck", "--eds", "d.eds", "prog.cpp", stdout=gcc(diags),
                                code=exit_code),
                      given={"d.eds": eds, "prog.cpp": CONTROL}))

CASES.append(case(
    "--werror: a fault in an unused object fails the run",
    run("mapcheck", "--werror", "--eds", "d.eds", "prog.cpp",
        stdout=gcc([eds_warning(8, 12, "eds-bad-value", "[6041]: AccessType 'r' is unknown; the "
                                                       "known ones are ro, wo, rw, rwr, rww and "
                                                       "const")]), code=1),
    given={"d.eds": UNUSED_FAULT, "prog.cpp": CONTROL}))

# Findings are capped per code, the rest counted, so that memory and output stay bounded: 3
# million lines of one control byte each, and 1.5 million [a] sections (object 0x000A, without
# its keys, repeated). Natively only, as the size limit's cases below.
CONTROL_LINES = b"\x01\n" * 3000000
checked("3 million faulty lines: 20 shown, the rest counted", CONTROL_LINES,
        [no_objects()] + [eds_warning(n, 1, "eds-syntax", "the control byte \\x01 has no place "
                                                          "in a device description")
                          for n in range(1, 21)],
        left=[left_out("d.eds", "eds-syntax", 3000000 - 20)], requires=("posix",))
A_SECTIONS = b"[a]\n" * 1500000
checked("1.5 million repeated sections: 20 shown of each code, the rest counted",
        GOOD_6040 + A_SECTIONS,
        [eds_warning(6, 1, "eds-missing-key", "[a] has no DataType"),
         eds_warning(6, 1, "eds-missing-key", "[a] has no AccessType"),
         eds_warning(7, 1, "eds-duplicate-section",
                     "[a] appears a second time; this later one counts",
                     note("d.eds", 6, 1, "the earlier [a] is here")),
         eds_warning(7, 1, "eds-missing-key", "[a] has no DataType"),
         eds_warning(7, 1, "eds-missing-key", "[a] has no AccessType")] +
        [eds_warning(n, 1, "eds-duplicate-section",
                     "[a] appears a second time; this later one counts",
                     note("d.eds", n - 1, 1, "the earlier [a] is here")) for n in range(8, 27)],
        {1: CONTROL_OBJECT},
        left=[left_out("d.eds", "eds-duplicate-section", 1500000 - 1 - 20),
              left_out("d.eds", "eds-missing-key", 2 * 1500000 - 4)], requires=("posix",))

# The size limit: 64 MiB are read, one byte more is refused before reading. Natively only: Wine
# takes its time over such files.
LIMIT = 64 * 1024 * 1024
CASES += [
    case("a description of exactly 64 MiB is read",
         run("mapcheck", "--eds", "d.eds", "prog.cpp",
             stdout=gcc([no_objects()]), code=1),
         given={"d.eds": b";" * LIMIT, "prog.cpp": CONTROL}, requires=("posix",)),
    case("a description past 64 MiB is refused; the sources are checked without it",
         run("mapcheck", "--eds", "d.eds", "prog.cpp",
             stdout=gcc([diag("d.eds", 0, 0, "error", "eds-too-large",
                              "the file is larger than 64 MiB and is not read; a device "
                              "description is far smaller")]), code=1),
         given={"d.eds": b";" * (LIMIT + 1), "prog.cpp": CONTROL}, requires=("posix",)),
]

# Every source as a real program, with its #include of mapping.h.
CASES = as_programs(CASES)
