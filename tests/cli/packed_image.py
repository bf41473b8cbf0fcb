"""The packed image and imgpack's console lines, built independently of the programs."""

import struct

HEADER_SIZE = 512


def image(inputs=(), outputs=(), inouts=(), binary=b"", version=1):
    """A packed image: the header with the three sections' values, then the binary unchanged."""
    entries = list(inputs) + list(outputs) + list(inouts)
    header = (b"KRPX" + bytes([0, version, 0, 0]) +
              struct.pack("<4I", HEADER_SIZE, len(inputs), len(outputs), len(inouts)) +
              bytes(8) + b"".join(struct.pack("<I", value) for value in entries))
    assert len(header) <= HEADER_SIZE
    return header + bytes(HEADER_SIZE - len(header)) + binary


def console(inputs=(), outputs=(), inouts=()):
    """What a complete run prints."""
    out = b""
    for name, values in [(b"Inputs", inputs), (b"Outputs", outputs), (b"In-/Outputs", inouts)]:
        out += b"\nprocessing %d %s: " % (len(values), name)
        out += b"".join(b"%08X " % value for value in values)
    return out + b"\ndone\n"
