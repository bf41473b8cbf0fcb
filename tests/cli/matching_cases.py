"""bindscan on candidate lines that are long or full of white space: every one gets its answer."""

from cli_runner import Text
from fixtures import SUCCESS, faulty, generate


GAP = b" " * 64
WIDE = b"map U16" + GAP + b"speed" + GAP + b"as" + GAP + b"input" + GAP + b"0x6040:00"

# Generated data on one line that happens to begin with the keyword and a blank.
TABLE = b"map {" + b" 0x10, 0x20, as, 0x6040:00," * 40000 + b" };"
STATEMENT = b"map U16 speed as input 0x6040:00"
LONG_NAME = b"n" * (1 << 20)

CASES = [
    faulty("blanks then one word: wrong syntax", b"map" + b" " * 100 + b"x",
           b"Error: wrong syntax in line 1.\n", b""),
    faulty("four gaps of 64 blanks: split as Perl splits it", WIDE,
           b"Error: undefined type U16" + GAP + b"speed" + b" " * 62 + b" in line 1.\n"
           b"Error: undefined direction input" + b" " * 63 + b" in line 1.\n",
           b"//" + WIDE + b"\n"),
    faulty("a 1 MiB data line that begins with map", STATEMENT + b"\n" + TABLE + b"\n" + STATEMENT,
           b"Error: wrong syntax in line 2.\n", b"//" + STATEMENT + b"\n//" + STATEMENT + b"\n"),
    generate("a statement with a 1 MiB name", b"map U16 " + LONG_NAME + b" as input 0x6040:00",
             SUCCESS, 0, {
                 "build.cpp": Text(b"//map U16 " + LONG_NAME + b" as input 0x6040:00\n"),
                 "mapping.h": Text(b"// Mapped variables\ntypedef PACKED(struct{\nU16 " +
                                   LONG_NAME + b";\n}) in_type;\nextern in_type In;\n\n"
                                   b"\n// End of mapped variables\n\n"),
                 "mapping.cpp": Text(b"// Placement of the mapped variables\n"
                                     b"in_type __attribute__((section(\".inputs\"))) In;\n\n"),
                 "mapping.txt": b"in;$60400010;out;inout;"}),
]
