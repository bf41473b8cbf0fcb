"""Device descriptions as real-world files come, and broken ones: each problem an error (or a
warning) at its line of the description, never a crash; the sources are checked all the same."""

from cli_runner import case, run
from mapcheck_fixtures import as_programs, diag, gcc, in_three_formats, note, statements

CONTROL = b"map U16 control as input 0x6040:0\n"
CASES = []


def eds_error(line, column, code, message, *notes):
    return diag("d.eds", line, column, "error", code, message, *notes)


def unknown_6040():
    return diag("prog.cpp", 1, 28, "error", "od-unknown-object",
                "object 0x6040 is not in the device description")


def checked(name, eds, diags, objects=None, requires=()):
    given = {"d.eds": eds, "prog.cpp": CONTROL}
    CASES.extend(in_three_formats(name, ["--eds", "d.eds", "prog.cpp"], given, diags,
                                  statements("prog.cpp", CONTROL, objects), requires=requires))


checked("binary garbage", b"\x00\x01\xff garbage\n\x89PNG\r\n\x1a\n[6040\n",
        [eds_error(1, 1, "eds-syntax",
                   "the control byte \\x00 has no place in a device description"),
         eds_error(2, 1, "eds-syntax",
                   "the line is neither a [section] header, a KEY=VALUE line nor a ; comment"),
         eds_error(3, 1, "eds-syntax",
                   "the control byte \\x1A has no place in a device description"),
         eds_error(4, 1, "eds-syntax",
                   "a section header reads [NAME] and nothing follows it but a ; comment"),
         unknown_6040()])

checked("a missing DataType, and no PDOMapping key",
        b"[6040]\nParameterName=Controlword\nAccessType=rw\n",
        [eds_error(1, 1, "eds-missing-key", "[6040] has no DataType"),
         diag("prog.cpp", 1, 28, "warning", "od-not-pdo-mappable",
              "object 0x6040 subindex 0 cannot be mapped into a PDO (no PDOMapping key)",
              note("d.eds", 1, 1, "'Controlword': DataType missing, AccessType rw"))],
        {1: {"index": "0x6040", "subindex": 0, "width": None, "parameterName": "Controlword",
             "dataType": None, "accessType": "rw", "pdoMapping": False,
             "section": {"file": "d.eds", "line": 1}}})

for name, eds, diags in [
    ("an unknown ObjectType",
     b"[6040]\nObjectType=0x3\nDataType=0x0006\nAccessType=rw\nPDOMapping=1\n",
     [eds_error(2, 12, "eds-bad-value",
                "[6040]: ObjectType '0x3' is unknown; the known ones are 0x2, 0x5, 0x6, 0x7, 0x8 "
                "and 0x9")]),
    ("numbers out of range, and an AccessType nobody knows",
     b"[10000]\n[6040]\nDataType=0x10000\nAccessType=rx ; typo\nPDOMapping=2\n",
     [eds_error(1, 1, "eds-bad-value", "[10000]: the index is past 0xFFFF or the subindex past "
                                       "0xFF"),
      eds_error(3, 10, "eds-bad-value",
                "[6040]: DataType '0x10000' is not a number from 0 to 65535"),
      eds_error(4, 12, "eds-bad-value",
                "[6040]: AccessType 'rx' is unknown; the known ones are ro, wo, rw, rwr, rww and "
                "const"),
      eds_error(5, 12, "eds-bad-value", "[6040]: PDOMapping '2' is not a number from 0 to 1")]),
    ("a section twice: the later one counts, with a warning",
     b"[6040]\nDataType=0x0007\nAccessType=ro\nPDOMapping=1\n"
     b"[6040]\nDataType=0x0006\nAccessType=rw\nPDOMapping=1\n",
     [diag("d.eds", 5, 1, "warning", "eds-duplicate-section",
           "[6040] appears a second time; this later one counts",
           note("d.eds", 1, 1, "the earlier [6040] is here"))]),
    ("a key before any section",
     b"FileName=d.eds\n[6040]\nDataType=6\nAccessType=rw\nPDOMapping=1\n",
     [eds_error(1, 1, "eds-syntax", "a KEY=VALUE line stands before any [section]")]),
    ("read tolerantly: BOM, CR LF, comments, any case, hex, octal and decimal, $NODEID",
     b"\xef\xbb\xbf; drive\r\n\r\n[0X6040]\r\n  parametername = Controlword ; the word\r\n"
     b"OBJECTTYPE=07\r\nDATATYPE=6\r\nDefaultValue=$NODEID+0x200\r\naccesstype=RWW\r\n"
     b"pdomapping=0x1\r\n", []),
]:
    exit_code = 1 if any(d["severity"] == "error" for d in diags) else 0
    CASES.append(case(name, run("mapcheck", "--eds", "d.eds", "prog.cpp", stdout=gcc(diags),
                                code=exit_code),
                      given={"d.eds": eds, "prog.cpp": CONTROL}))

# The size limit: 64 MiB are read, one byte more is refused before reading. Natively only: Wine
# takes its time over such files.
LIMIT = 64 * 1024 * 1024
CASES += [
    case("a description of exactly 64 MiB is read",
         run("mapcheck", "--eds", "d.eds", "prog.cpp", stdout=gcc([unknown_6040()]), code=1),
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
