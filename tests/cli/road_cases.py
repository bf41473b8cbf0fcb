"""The whole road: a user program through bindscan, its binary through imgpack, the stamp.

The expected mapping list and image entries are worked out here from the statements themselves
(index, subindex and width in bits), not taken from either program."""

from cli_runner import ANY, Text, case, run
from fixtures import BANNER, SKELETONS, SUCCESS
from packed_image import console, image

WIDTHS = {"U08": 8, "S08": 8, "U16": 16, "S16": 16, "U32": 32, "S32": 32, "UINT": 32, "INT": 32,
          "U64": 64, "S64": 64}
DIRECTIONS = {"input": 0, "Input": 0, "output": 1, "Output": 1, "inout": 2, "Inout": 2,
              "InOut": 2}

# A stand-in for the cross compiler's output: opaque bytes of every value, over several chunks.
BINARY = bytes((n * 37 + 11) % 256 for n in range(1300))


def road(name, statements, code_lines=(), version="3"):
    """statements: (type, name, direction, index text, subindex); the source interleaves them
    with ordinary lines."""
    lines, sections, tokens = [], [[], [], []], [[], [], []]
    for n, (type_word, member, direction, index, subindex) in enumerate(statements):
        if n < len(code_lines):
            lines.append(code_lines[n])
        lines.append("map %s %s as %s 0x%s:%d" % (type_word, member, direction, index, subindex))
        section = DIRECTIONS[direction]
        value = int(index, 16) << 16 | subindex << 8 | WIDTHS[type_word]
        sections[section].append(value)
        tokens[section].append("$%s%02x%02X;" % (index, subindex, WIDTHS[type_word]))
    source = "\n".join(lines).encode() + b"\n"
    build = b"".join((b"//" + l.encode() if l.startswith("map") else l.strip().encode()) + b"\n"
                     for l in lines) + b"\n"
    mapping = ("in;" + "".join(tokens[0]) + "out;" + "".join(tokens[1]) + "inout;" +
               "".join(tokens[2])).encode()
    given = dict(SKELETONS)
    given.update({"src/prog.cpp": source, "prog.bin": BINARY})
    return case(
        name,
        run("bindscan", "env", "src{/}prog.cpp", "src", stdout=SUCCESS),
        run("imgpack", "prog.bin", "src{/}mapping.txt", "prog.usr", stdout=console(*sections)),
        run("bindscan", "prog.usr", version, stdout=b"VMM version set.\n"),
        given=given,
        after={"src/build.cpp": Text(build), "src/mapping.h": ANY, "src/mapping.cpp": ANY,
               "src/mapping.txt": mapping,
               "prog.usr": image(*sections, binary=BINARY, version=int(version))})


CASES = [
    road("a program with statements of all three directions", [
        ("U16", "targetSpeed", "input", "6042", 0),
        ("S32", "torqueDemand", "output", "6071", 0),
        ("U08", "mode", "inout", "2402", 0),
        ("S32", "actualSpeed", "Input", "606C", 0),
        ("U64", "counter", "InOut", "a000", 254),
        ("UINT", "statusWord", "Output", "2401", 2),
        ("S08", "limit", "input", "2400", 10),
    ], ["#include \"mapping.h\"", "int cycles;", "", "void vmmCycle() {", "  ++cycles;", "}"]),
    road("sixteen statements of each direction: 48 entries",
         [("U16", "in%d" % n, "input", "%04X" % (0x2000 + n), n) for n in range(16)] +
         [("S32", "out%d" % n, "output", "%04X" % (0x3000 + n), n) for n in range(16)] +
         [("U08", "io%d" % n, "inout", "%04x" % (0xF000 + n), 254 - n) for n in range(16)],
         version="9"),
]

# A statement with a fault stops the road at bindscan: no mapping list, nothing to pack.
CASES.append(case(
    "a faulty statement leaves no mapping list for imgpack",
    run("bindscan", "env", "src{/}prog.cpp", "src",
        stdout=BANNER + b"Error: subindex 255 in line 1 is not between 0 and 254.\n"
        b"Error(s) occured. Aborting.\n", code=1),
    run("imgpack", "prog.bin", "src{/}mapping.txt", "prog.usr",
        stdout=b"\nfailed to open file src{/}mapping.txt", code=1),
    given=dict(SKELETONS, **{"src/prog.cpp": b"map U16 a as input 0x6040:255\n",
                             "prog.bin": BINARY}),
    after={"src/build.cpp": Text(b"//map U16 a as input 0x6040:255\n\n"), "prog.usr": b""}))
