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


def json_with_objects(data, problems):
    """The JSON listing, each entry with its object's name and type, null where the description
    does not have the object."""
    value = document(data, problems)
    for entry, raw in zip(value["entries"], entry_values(data)):
        found = known(raw)
        entry["parameterName"] = found[0].decode() if found else None
        entry["dataType"] = found[1].decode() if found else None
    return json_output(value)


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


def broken(name, eds, line, message):
    return case("a broken description ends the run before the listing: " + name,
                run("imginfo", "--eds", "d.eds", "img.usr",
                    stdout=b"device description d.eds is broken: line %d: %s\n" % (line, message),
                    code=1),
                given={"img.usr": FITTING, "d.eds": eds})


LIMIT = 64 * 1024 * 1024

CASES = [
    case("every entry fits: each line gains its object's name and type",
         run("imginfo", "--eds", "d.eds", "img.usr", "m.txt",
             stdout=report(with_objects(FITTING), [], b"m.txt")),
         run("imginfo", "img.usr", "m.txt", "--eds=d.eds",
             stdout=report(with_objects(FITTING), [], b"m.txt")),
         # Without the option the listing is the one it always was.
         run("imginfo", "img.usr", "m.txt", stdout=report(listing(FITTING), [], b"m.txt")),
         given={"img.usr": FITTING, "m.txt": FITTING_LIST, "d.eds": EDS}),
    case("a missing object or subindex, a width and an access that do not fit are problems",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=report(with_objects(MISFITS), MISFIT_PROBLEMS), code=1),
         run("imginfo", "--format", "json", "--eds", "d.eds", "img.usr",
             stdout=json_with_objects(MISFITS, MISFIT_PROBLEMS), code=1),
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
    broken("a missing DataType", EDS.replace(b"DataType=0x0006\r\nAccessType=ro", b"AccessType=ro"),
           16, b"[6041] has no DataType"),
    broken("binary garbage", b"[6040]\nParameterName=\x01\x02\nDataType=6\nAccessType=rw\n", 2,
           b"the control byte \\x01 has no place in a device description"),
    broken("an unknown AccessType", EDS.replace(b"AccessType=ro\r\nPDOMapping=1", b"AccessType=r"),
           19, b"[6041]: AccessType 'r' is unknown; the known ones are ro, wo, rw, rwr, rww and "
               b"const"),
    case("a repeated section is no fault: the later one counts",
         run("imginfo", "--eds", "d.eds", "img.usr",
             stdout=report(with_objects(image([0x60410010])), [])),
         given={"img.usr": image([0x60410010]),
                "d.eds": EDS.replace(b"Statusword", b"Old name") +
                b"[6041]\nParameterName=Statusword\nDataType=0x0006\nAccessType=ro\n"}),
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
