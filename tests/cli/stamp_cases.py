"""bindscan's version mode: stamping the VMM version byte of a packed image."""

from cli_runner import Dir, Link, ReadOnly, case, run
from packed_image import image

SET = b"VMM version set.\n"
LENGTH = b"Error: version must be only 1 digit.\n"
NOT_OPENED = b"Error: usr file could not be opened.\n"
NOT_WRITTEN = b"Error: usr file could not be written.\n"

IMAGE = image([0x60400010, 0x60600008], [0x60410010], binary=bytes(range(256)) * 4)


def stamped(data, value):
    """data with byte 5 set to value, extended with zeros when it is shorter."""
    data = data.ljust(6, b"\x00")
    return data[:5] + bytes([value]) + data[6:]


CASES = []

# --- the stamped value ---------------------------------------------------------------------------
for digit, value in [("7", 7), ("0", 0), ("1", 1), ("9", 9), ("x", 0), ("-", 0), (" ", 0),
                     ("A", 0)]:
    CASES.append(case("stamp %r writes the byte %d, nothing else changes" % (digit, value),
                      run("bindscan", "prog.usr", digit, stdout=SET),
                      given={"prog.usr": IMAGE}, after={"prog.usr": stamped(IMAGE, value)}))

CASES += [
    case("stamping twice: the second value replaces the first",
         run("bindscan", "prog.usr", "3", stdout=SET), run("bindscan", "prog.usr", "5", stdout=SET),
         given={"prog.usr": IMAGE}, after={"prog.usr": stamped(IMAGE, 5)}),
    case("no magic is checked: any file is stamped",
         run("bindscan", "notes.txt", "4", stdout=SET),
         given={"notes.txt": b"plain text, no image"},
         after={"notes.txt": b"plain\x04text, no image"}),
]

# --- short files are extended to six bytes ----------------------------------------------------------
for given in [b"", b"ab", b"abcde"]:
    CASES.append(case("a file of %d bytes is extended to six" % len(given),
                      run("bindscan", "short.usr", "2", stdout=SET),
                      given={"short.usr": given}, after={"short.usr": stamped(given, 2)}))

# --- the version argument ----------------------------------------------------------------------------
for name, version in [("two digits", "10"), ("empty", ""), ("three characters", "1.0")]:
    CASES.append(case("version argument %s: refused, the file untouched" % name,
                      run("bindscan", "prog.usr", version, stdout=LENGTH, code=1),
                      given={"prog.usr": IMAGE}))
CASES += [
    case("the length is checked before the file is looked for",
         run("bindscan", "missing.usr", "12", stdout=LENGTH, code=1)),
    case("a character of two bytes is two bytes long",
         run("bindscan", "prog.usr", b"\xc3\xa9", stdout=LENGTH, code=1),
         given={"prog.usr": IMAGE}, requires=("posix",)),
]

# --- the file ---------------------------------------------------------------------------------------------
CASES += [
    case("a missing file is not created",
         run("bindscan", "missing.usr", "1", stdout=NOT_OPENED, code=1)),
    case("a directory cannot be stamped",
         run("bindscan", "images", "1", stdout=NOT_OPENED, code=1), given={"images": Dir()}),
    case("a file in another directory",
         run("bindscan", "out{/}prog.usr", "6", stdout=SET),
         given={"out/prog.usr": IMAGE}, after={"out/prog.usr": stamped(IMAGE, 6)}),
    case("a read-only file cannot be stamped",
         run("bindscan", "prog.usr", "1", stdout=NOT_OPENED, code=1),
         given={"prog.usr": ReadOnly(IMAGE)}, requires=("nonroot",)),
    case("a byte that does not reach the disk is reported",
         run("bindscan", "full.usr", "1", stdout=NOT_WRITTEN, code=1),
         given={"full.usr": Link("/dev/full")}, requires=("posix",)),
]
