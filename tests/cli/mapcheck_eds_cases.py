"""mapcheck against the example drive's device description: each check of a statement against
the object dictionary, in the gcc, msvc and json formats, with its note at the section."""

from mapcheck_fixtures import (DRIVE_EDS, diag, in_three_formats, note, resolved, section_line,
                               statements, as_programs)

CASES = []
EDS = "drive.eds"


def at(section):
    return section_line(DRIVE_EDS, section)


def eds_note(section, message):
    return note(EDS, at(section), 1, message)


def described(name, data_type, access):
    """The note's text for an object with a data type: its name, type and access."""
    return "'%s': DataType %s, AccessType %s" % (name, data_type, access)


def not_pdo_mappable(line, column, index, subindex, section_note):
    return diag("prog.cpp", line, column, "warning", "od-not-pdo-mappable",
                "object 0x%04X subindex %d cannot be mapped into a PDO (PDOMapping=0)"
                % (index, subindex), section_note)


def check(name, source, diags, objects, args=()):
    given = {"prog.cpp": source, EDS: DRIVE_EDS}
    CASES.extend(in_three_formats(name, list(args) + ["--eds", EDS, "prog.cpp"], given, diags,
                                  statements("prog.cpp", source, objects)))


def obj(section, index, subindex, width, name, data_type, access, pdo=True):
    return resolved(EDS, DRIVE_EDS, section, index, subindex, width, name, data_type, access, pdo)


CONTROLWORD = described("Controlword", "0x0006 UNSIGNED16", "rww")
STATUSWORD = described("Statusword", "0x0006 UNSIGNED16", "ro")

check("statements that fit their objects: nothing to report",
      b"map U16 control as input 0x6040:0\nmap S32 target as output 0x60ff:00\n"
      b"map U32 physical as output 0x60FE:1\nmap INT minimum as inout 0x607D:1\n",
      [], {1: obj("6040", 0x6040, 0, 16, "Controlword", "0x0006", "rww"),
           2: obj("60FF", 0x60FF, 0, 32, "Target velocity", "0x0004", "rww"),
           3: obj("60FEsub1", 0x60FE, 1, 32, "Physical outputs", "0x0007", "rww"),
           4: obj("607Dsub1", 0x607D, 1, 32, "Min position limit", "0x0004", "rw")})

check("an object the drive does not have", b"map U16 x as input 0x6999:0\n",
      [diag("prog.cpp", 1, 22, "error", "od-unknown-object",
            "object 0x6999 is not in the device description")], {})

check("0x2600:10 is subindex 0x0A: a note for the decimal subindex",
      b"map U16 gain as input 0x2600:10\n",
      [diag("prog.cpp", 1, 30, "error", "od-unknown-subindex", "object 0x2600 has no subindex 10",
            eds_note("2600", "'Tuning', a RECORD with subindexes 0, 16, 17, 32, 33"),
            note("prog.cpp", 1, 30, "the subindex is decimal; did you mean :16?"))], {})

check("a VAR has subindex 0 only", b"map U16 control as input 0x6040:1\n",
      [diag("prog.cpp", 1, 33, "error", "od-unknown-subindex", "object 0x6040 has no subindex 1",
            eds_note("6040", "'Controlword', a VAR with subindex 0 only"))], {})

check("a U32 mapped onto the 16-bit controlword",
      b"map U32 control as input 0x6040:0\n",
      [diag("prog.cpp", 1, 5, "error", "od-width-mismatch",
            "'U32' is 32 bits wide, but object 0x6040 subindex 0 is 0x0006 UNSIGNED16, 16 bits",
            note("prog.cpp", 1, 5, "map it as U16 or S16"), eds_note("6040", CONTROLWORD))],
      {1: obj("6040", 0x6040, 0, 16, "Controlword", "0x0006", "rww")})

STRING = described("Manufacturer device name", "0x0009 VISIBLE_STRING", "const")
check("a string no type word can map",
      b"map U32 name as input 0x1008:0\n",
      [diag("prog.cpp", 1, 5, "error", "od-unmappable-type",
            "object 0x1008 subindex 0 is 0x0009 VISIBLE_STRING, which no type word can map",
            eds_note("1008", STRING)),
       not_pdo_mappable(1, 25, 0x1008, 0, eds_note("1008", STRING))],
      {1: obj("1008", 0x1008, 0, None, "Manufacturer device name", "0x0009", "const", False)})

check("kinds: signedness, a REAL32, a BOOLEAN",
      b"map U16 torque as output 0x6071:0\nmap U32 factor as output 0x2600:33\n"
      b"map U08 brake as input 0x2410:0\n",
      [diag("prog.cpp", 1, 5, "warning", "od-kind-mismatch",
            "'U16' is unsigned, but object 0x6071 subindex 0 is 0x0003 INTEGER16",
            note("prog.cpp", 1, 5, "map it as S16"),
            eds_note("6071", described("Target torque", "0x0003 INTEGER16", "rww"))),
       diag("prog.cpp", 2, 5, "warning", "od-kind-mismatch",
            "'U32' is an integer type, but object 0x2600 subindex 33 is 0x0008 REAL32",
            note("prog.cpp", 2, 5,
                 "the variable holds the bits of a floating-point number, not its value"),
            eds_note("2600sub21", described("Feed forward factor", "0x0008 REAL32", "rw"))),
       diag("prog.cpp", 3, 5, "warning", "od-kind-mismatch",
            "'U08' is an integer type, but object 0x2410 subindex 0 is 0x0001 BOOLEAN",
            note("prog.cpp", 3, 5, "the object holds 0 for false and 1 for true"),
            eds_note("2410", described("Brake released", "0x0001 BOOLEAN", "ro")))],
      {1: obj("6071", 0x6071, 0, 16, "Target torque", "0x0003", "rww"),
       2: obj("2600sub21", 0x2600, 33, 32, "Feed forward factor", "0x0008", "rw"),
       3: obj("2410", 0x2410, 0, 8, "Brake released", "0x0001", "ro")})

check("an output onto the read-only statusword, an inout onto a read-only object",
      b"map U16 status as output 0x6041:0\nmap S32 position as inout 0x6064:0\n",
      [diag("prog.cpp", 1, 19, "error", "od-access-mismatch",
            "an output needs write access, but object 0x6041 subindex 0 has AccessType ro",
            eds_note("6041", STATUSWORD)),
       diag("prog.cpp", 2, 21, "error", "od-access-mismatch",
            "an inout needs read and write access, but object 0x6064 subindex 0 has AccessType "
            "ro",
            eds_note("6064", described("Position actual value", "0x0004 INTEGER32", "ro")))],
      {1: obj("6041", 0x6041, 0, 16, "Statusword", "0x0006", "ro"),
       2: obj("6064", 0x6064, 0, 32, "Position actual value", "0x0004", "ro")})

check("PDOMapping=0, and the compact form of an array",
      b"map U32 modes as input 0x6502:0\nmap U32 second as input 0x1601:2\n"
      b"map U32 fifth as input 0x1601:5\n",
      [not_pdo_mappable(1, 26, 0x6502, 0, eds_note(
          "6502", described("Supported drive modes", "0x0007 UNSIGNED32", "ro"))),
       not_pdo_mappable(2, 27, 0x1601, 2, eds_note(
           "1601", described("RPDO mapping parameter 2 (subindex 2)", "0x0007 UNSIGNED32", "rw"))),
       diag("prog.cpp", 3, 31, "error", "od-unknown-subindex", "object 0x1601 has no subindex 5",
            eds_note("1601", "'RPDO mapping parameter 2', an ARRAY with subindexes 0 to 4"))],
      {1: obj("6502", 0x6502, 0, 32, "Supported drive modes", "0x0007", "ro", False),
       2: obj("1601", 0x1601, 2, 32, "RPDO mapping parameter 2 (subindex 2)", "0x0007", "rw", False)})

# Every source as a real program, with its #include of mapping.h.
CASES = as_programs(CASES)
