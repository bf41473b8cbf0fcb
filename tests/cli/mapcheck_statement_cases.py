"""mapcheck without a device description: bindscan's faults with a word, a column and a hint,
and what bindscan lets pass. Each check in the gcc, msvc and json formats."""

from cli_runner import case, run
from mapcheck_fixtures import as_programs, diag, gcc, in_three_formats, note, statements

SHAPE = "a map statement reads: map TYPE NAME as DIRECTION 0xINDEX:SUBINDEX"
TYPES = "the type words are UINT, INT, U32, S32, U16, S16, U08, S08, U64 and S64"
DIRECTIONS = "the direction words are input, Input, output, Output, inout, Inout and InOut"
IDENTIFIER = ("the generated structure would not match the mapping list; use letters, digits and "
              "'_', and no digit first")

CASES = []


def check(name, source, diags, args=(), extra=None):
    """prog.cpp checked in all three formats."""
    given = {"prog.cpp": source}
    given.update(extra or {})
    CASES.extend(in_three_formats(name, list(args) + ["prog.cpp"], given, diags,
                                  statements("prog.cpp", source)))


def error(line, column, code, message, hint=None, *notes):
    hints = [note("prog.cpp", line, column, hint)] if hint else []
    return diag("prog.cpp", line, column, "error", code, message, *(hints + list(notes)))


def warning(line, column, code, message, *notes):
    return diag("prog.cpp", line, column, "warning", code, message, *notes)


HEADER = b"#include \"mapping.h\"\n\nint counter;\n\n"  # four lines in front of the statements

# --- clean programs ------------------------------------------------------------------------------
check("a clean program: nothing to report", HEADER +
      b"map U16 speed as input 0x6040:00\n\tMap S32 position as Output 0x607A:0\n"
      b"map U08 flags as inout 0x2400:\n", [])
check("without a device description a decimal subindex draws no finding",
      b"map U16 gain as input 0x2600:10\n", [])

# --- the faults bindscan reports, each with its word, column and hint ------------------------------
check("a second blank after the type shifts into it",
      HEADER + b"int x;\nmap U16  speed as input 0x6040:00\n",
      [error(6, 5, "undefined-type", "undefined type 'U16 '",
             "a second white-space character behind the type word shifted into the type; "
             "separate the words by one blank")])
check("a second blank before as shifts the name into the type",
      b"  map U16 speed  as input 0x6040:00",
      [error(1, 7, "undefined-type", "undefined type 'U16 speed'",
             "the name is empty: a second white-space character before 'as' shifted the name into "
             "the type; separate the words by one blank")])
check("undefined type: a lower-case type word", b"map u16 speed as input 0x6040:00",
      [error(1, 5, "undefined-type", "undefined type 'u16'",
             "type words are written exactly so: did you mean 'U16'?")])
check("undefined direction: a second blank before 0x",
      b"map U16 speed as input  0x6040:00",
      [error(1, 18, "undefined-direction", "undefined direction 'input '",
             "a second white-space character before 0x shifted into the direction; separate the "
             "words by one blank")])
check("undefined direction: an unknown word", b"map U16 speed as sideways 0x6040:00",
      [error(1, 18, "undefined-direction", "undefined direction 'sideways'", DIRECTIONS)])
check("index not 4 digits: three", b"map U16 speed as input 0x604:00",
      [error(1, 26, "index-not-4-digits", "index '604' is not 4 hex digits long",
             "write four hex digits, with leading zeros: 0x0604")])
check("index not 4 digits: none", b"map U16 speed as input 0x:5",
      [error(1, 26, "index-not-4-digits", "index '' is not 4 hex digits long",
             "the index is missing behind 0x; write four hex digits, such as 0x6040")])
check("subindex out of range", b"map U16 speed as input 0x6040:255",
      [error(1, 31, "subindex-out-of-range", "subindex '255' is not between 0 and 254",
             "the subindex is a decimal number from 0 to 254")])
check("three faults of one line in bindscan's order", b"map X speed as input 0x604:300",
      [error(1, 5, "undefined-type", "undefined type 'X'", TYPES),
       error(1, 24, "index-not-4-digits", "index '604' is not 4 hex digits long",
             "write four hex digits, with leading zeros: 0x0604"),
       error(1, 28, "subindex-out-of-range", "subindex '300' is not between 0 and 254",
             "the subindex is a decimal number from 0 to 254")])
check("wrong syntax: text after the subindex",
      b"map U16 speed as input 0x6040:00 // the speed",
      [error(1, 34, "wrong-syntax", "wrong syntax: text follows the subindex: '// the speed'",
             "nothing may follow the subindex on the statement's line, not even a comment")])

SIXTEEN = b"".join(b"map U16 v%d as output 0x%04X:1\n" % (n, 0x3000 + n) for n in range(16))
check("each statement past 16 of a direction at its own line",
      SIXTEEN + b"map U16 w as output 0x3100:0\nmap U16 x as output 0x3101:0",
      [error(17, 14, "too-many-statements",
             "this is output statement 17, past the limit of 16 per direction",
             "bindscan maps at most 16 statements of each direction"),
       error(18, 14, "too-many-statements",
             "this is output statement 18, past the limit of 16 per direction",
             "bindscan maps at most 16 statements of each direction")])

# --- what bindscan lets pass ---------------------------------------------------------------------
check("names that are no identifiers: an array, a bit-field, a second declaration",
      b"map U16 speeds[2] as input 0x6040:0\nmap U16 m:4 as input 0x6041:0\n"
      b"map U32 a;U32 as input 0x6042:0\n",
      [error(1, 9, "name-not-identifier", "name 'speeds[2]' is not a C++ identifier",
             IDENTIFIER),
       error(2, 9, "name-not-identifier", "name 'm:4' is not a C++ identifier", IDENTIFIER),
       error(3, 9, "name-not-identifier", "name 'a;U32' is not a C++ identifier", IDENTIFIER)])
check("a name that is a keyword", b"map U16 delete as input 0x6040:0\n",
      [error(1, 9, "name-is-keyword", "name 'delete' is a C++ keyword",
             "the generated header would not compile; choose another name")])
check("duplicate names within a direction; the same name in another direction is fine",
      b"map U16 speed as input 0x6040:0\nmap U16 speed as output 0x6041:0\n"
      b"map S32 speed as Input 0x606C:0\n",
      [error(3, 9, "duplicate-name",
             "name 'speed' is already used by the input statement in line 1; the generated "
             "header would not compile", None,
             note("prog.cpp", 1, 9, "'speed' is first used here"))])
check("the same object mapped twice in one direction",
      b"map U16 a as input 0x6041:0\nmap U16 b as input 0x6041:00\n",
      [warning(2, 22, "duplicate-object", "object 0x6041 subindex 0 is already mapped in line 1",
               note("prog.cpp", 1, 22, "the object is first mapped here"))])
check("the same object as an input and an output: map it as inout",
      b"map U16 a as output 0x607a:0\nmap U16 b as input 0x607A:0\n",
      [warning(2, 22, "duplicate-object",
               "object 0x607A subindex 0 is mapped as an output in line 1 and as an input here; "
               "map it once as inout",
               note("prog.cpp", 1, 23, "the object is first mapped here"))])
check("a valid statement inside a block comment",
      b"int a; /* the old mapping:\n   map U16 a as input 0x6040:0\n*/\n",
      [warning(2, 4, "statement-in-comment",
               "the map statement lies inside a /* */ comment, and bindscan maps it all the same",
               note("prog.cpp", 1, 8, "the comment opens here"))])
check("a faulty statement inside a block comment: its error and a note",
      b"/*\nmap U16 a as input 0x604:0\n*/\n",
      [error(2, 22, "index-not-4-digits", "index '604' is not 4 hex digits long",
             "write four hex digits, with leading zeros: 0x0604",
             note("prog.cpp", 1, 1, "this line lies inside the /* */ comment that opens here"))])
check("comment markers in strings, raw strings and line comments open nothing",
      b"const char* s = \"/*\"; // /*\nconst char* r = R\"x(/*)x\";\nint n = 1'000; char c = '\"';"
      b"\nmap U16 a as input 0x6040:0\n", [])

check("--werror: warnings end with 1", b"map U16 a as input 0x6041:0\nmap U16 b as input 0x6041:0",
      [warning(2, 22, "duplicate-object", "object 0x6041 subindex 0 is already mapped in line 1",
               note("prog.cpp", 1, 22, "the object is first mapped here"))], args=["--werror"])

# --- wrong syntax: which part is wrong, with a hint (gcc only; the formats are pinned above) -----
for line, column, message, hint in [
    (b"map U16 speed AS input 0x6040:00", 15, "'AS' is not the keyword as",
     "write the keyword as 'as' or 'As'"),
    (b"map U16 speed as input 0X6040:00", 25, "'0X6040:00' begins with an upper-case 0X",
     "write 0x with a lower-case x"),
    (b"map U16 speed as input 0x6040:1a", 31, "the subindex '1a' is not decimal",
     "the subindex is decimal: 0x1a is :26"),
    (b"map U16 speed as input 0x6040:0x10", 31, "the subindex '0x10' is written in hex",
     "the subindex is decimal: 0x10 is :16"),
    (b"map U16 speed as input 0x6040:-1", 31, "the subindex '-1' is negative",
     "the subindex is a decimal number from 0 to 254"),
    (b"map U16 as input 0x6040:00", 9, "the name is missing behind the type 'U16'", SHAPE),
    (b"map U16 speed as input 0x6040", 24, "'0x6040' has no colon and subindex",
     "the subindex follows the index behind a colon, such as 0x6040:0"),
    (b"mapping = 1;", 1, "'mapping' begins like the keyword map",
     "bindscan takes every line that begins with \"map\" or \"Map\" for a map statement; let "
     "other code begin differently"),
    (b"map", 1, "the map statement is empty", SHAPE),
]:
    CASES.append(case("wrong syntax: " + message,
                      run("mapcheck", "prog.cpp",
                          stdout=gcc([error(2, column, "wrong-syntax", "wrong syntax: " + message,
                                            hint)]), code=1),
                      given={"prog.cpp": b"int a;\n" + line + b"\n"}))

# A word as long as a line would bury the message: its first 120 bytes and its length.
CASES.append(case("a long word is quoted by its start and its length",
                  run("mapcheck", "prog.cpp", stdout=gcc([error(
                      1, 5, "undefined-type",
                      "undefined type '" + "T" * 120 + "...' (5000 bytes)", TYPES)]), code=1),
                  given={"prog.cpp": b"map " + b"T" * 5000 + b" speed as input 0x6040:0"}))

# Every source as a real program, with its #include of mapping.h.
CASES = as_programs(CASES)
