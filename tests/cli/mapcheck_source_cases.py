"""mapcheck on what the source holds around its statements: literals, comment openers the
preprocessor sees, a byte order mark, the include of the generated header, names the generated
structure cannot take, long subindexes, and sources that cannot be read to their end."""

from cli_runner import Link, case, run
from mapcheck_fixtures import INCLUDE, diag, gcc, msvc, note

MIB = 1024 * 1024


def check(name, source, diags, code=None, requires=()):
    """One source, prog.cpp, in the gcc and the msvc format."""
    if code is None:
        code = 1 if any(d["severity"] == "error" for d in diags) else 0
    return [case(name + " (gcc)", run("mapcheck", "prog.cpp", stdout=gcc(diags), code=code),
                 given={"prog.cpp": source}, requires=requires),
            case(name + " (msvc)", run("mapcheck", "--format", "msvc", "prog.cpp",
                                       stdout=msvc(diags), code=code),
                 given={"prog.cpp": source}, requires=requires)]


def at(line, column, severity, code, message, *notes):
    return diag("prog.cpp", line, column, severity, code, message, *notes)


def hint(line, column, message):
    return note("prog.cpp", line, column, message)


CHOOSE = "choose a name that is no type word, such as a word of what the object means"


def held(line, inside, opener, opened_line, opened_column, also=""):
    """A statement at the start of its line that a comment or literal holds: a warning."""
    return at(line, 1, "warning", "statement-in-comment",
              "the map statement lies inside %s, and bindscan maps it all the same%s"
              % (inside, also), hint(opened_line, opened_column, "the %s opens here" % opener))


CASES = []
for name, source, finding in [
    ("a statement inside a raw string literal",
     b'const char* help = R"(\nmap U16 speed as input 0x6040:00\n)";\n',
     held(3, "a raw string literal", "literal", 2, 20,
          " and changes the string in the build copy")),
    ("a /* split by a line splice opens a comment",
     b"int a; /\\\n* old:\nmap U16 speed as input 0x6040:00\n*/\n",
     held(4, "a /* */ comment", "comment", 2, 8)),
    ("a quote in an include's header name opens no literal",
     b"#include <a'b> /* old:\nmap U16 speed as input 0x6040:00\n*/\n",
     held(3, "a /* */ comment", "comment", 2, 16)),
]:
    CASES += check(name, INCLUDE + source, [finding])
CASES += check(
    "a byte order mark hides the statement on line 1",
    b"\xef\xbb\xbfmap U16 speed as input 0x6040:00\n" + INCLUDE,
    [at(1, 1, "error", "bom-hides-statement",
        "a UTF-8 byte order mark stands before the map statement and hides it from bindscan: the "
        "statement is not mapped, and the compiler fails on it",
        hint(1, 1, "save the file without a byte order mark (as UTF-8 without BOM), or let "
                   "another line come first"))])
CASES += check(
    "a type word as the name of a member of a structure that uses it as a type",
    INCLUDE + b"map U16 U16 as output 0x2401:01\n",
    [at(2, 9, "error", "name-is-type-word",
        "name 'U16' is a type word that the output structure uses as a type; the generated "
        "header would not compile", hint(2, 9, CHOOSE), hint(2, 5, "'U16' is used as a type here"))])
CASES += check(
    "a type word named as a member before a statement uses it as a type",
    INCLUDE + b"map U32 S16 as input 0x2401:01\nmap S16 torque as input 0x2401:02\n",
    [at(3, 5, "error", "name-is-type-word",
        "type word 'S16' names a member of the input structure, declared in line 2; the "
        "generated header would not compile", hint(2, 9, "'S16' names a member here"))])
CASES += check(
    "a macro of <stdint.h> as a name",
    INCLUDE + b"map U08 INT8_MAX as input 0x2401:01\n",
    [at(2, 9, "error", "name-is-macro",
        "name 'INT8_MAX' is a macro that <stdint.h> defines; the generated header would not "
        "compile",
        hint(2, 9, "the preprocessor replaces the name by its value in the generated structure; "
                   "choose another name"))])
CASES += check(
    "names that compile as members: other structures' type words, In, PACKED, uint8_t",
    INCLUDE + b"map U16 In as input 0x2401:01\nmap U16 PACKED as input 0x2401:02\n"
    b"map U16 uint8_t as input 0x2401:03\nmap U32 U16 as output 0x2401:04\n", [])
CASES += check(
    "map statements and no include of mapping.h",
    b"#include <stdint.h>\n\n  map U16 speed as input 0x6040:00\nmap U16 status as input 0x6041:00\n",
    [at(3, 3, "warning", "mapping-h-not-included",
        "the source has map statements but never includes \"mapping.h\"; the compiler will not "
        "know In, Out and InOut", hint(3, 3, "add #include \"mapping.h\" near the top of the source"))])
CASES += check(
    "a quoted include may bring mapping.h in",
    b'#include "motor.h"\nmap U16 speed as input 0x6040:00\n', [])
CASES += check(
    "a subindex with a leading zero is read as decimal; one from 100 up is plainly so",
    INCLUDE + b"map U16 gain as input 0x2600:0010\nmap U16 speed as input 0x6040:00\n"
    b"map U16 limit as input 0x2601:200\n",
    [at(2, 30, "note", "subindex-decimal",
        "the subindex '0010' is read as decimal 10, which is 0x0A in hex")])
CASES += [
    case("an endless line ends the reading of its source: 2",
         run("mapcheck", "zero.cpp", "prog.cpp",
             stdout=gcc([diag("zero.cpp", 1, 0, "error", "line-too-long",
                              "the line is longer than 16 MiB, and the file is not read further; "
                              "a source line is far shorter")]), code=2),
         given={"zero.cpp": Link("/dev/zero"), "prog.cpp": INCLUDE}, requires=("posix",)),
    # Under the limit the line's buffer, doubling, cannot reach the size past the bound.
    case("a source line larger than memory: out of memory, 2",
         run("mapcheck", "zero.cpp",
             stdout=gcc([diag("zero.cpp", 0, 0, "error", "file-unreadable",
                              "the file cannot be read: out of memory")]),
             code=2, memory_limit=24 * MIB),
         given={"zero.cpp": Link("/dev/zero")}, requires=("native", "posix")),
]
