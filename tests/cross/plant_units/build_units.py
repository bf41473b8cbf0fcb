"""Builds the hand-written Co-Simulation units of unit.c into .fmu files, and the bad ones beside
them, for vmmsim's cases: each a C library, a modelDescription.xml written here and a zip."""

import os
import stat
import subprocess
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

REAL_IO = [("u", 0, "input", "Real", "0"), ("y", 1, "output", "Real", None)]
TYPED_IO = [("r", 0, "input", "Real", "0"), ("r2", 1, "output", "Real", None),
            ("i", 0, "input", "Integer", "0"), ("i2", 1, "output", "Integer", None),
            ("b", 0, "input", "Boolean", "false"), ("b2", 1, "output", "Boolean", None)]


def description(identifier, variables, cosimulation=True, step=None):
    rows = []
    for name, reference, causality, kind, start in variables:
        attribute = ' start="%s"' % start if start is not None else ""
        rows.append('    <ScalarVariable name="%s" valueReference="%d" causality="%s">'
                    '<%s%s/></ScalarVariable>' % (name, reference, causality, kind, attribute))
    element = ('  <CoSimulation modelIdentifier="%s"/>\n' % identifier) if cosimulation else ""
    experiment = ('  <DefaultExperiment stepSize="%s"/>\n' % step) if step else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<fmiModelDescription fmiVersion="2.0" modelName="%s" guid="{%s}">\n%s%s'
            '  <ModelVariables>\n%s\n  </ModelVariables>\n</fmiModelDescription>\n'
            % (identifier, identifier, element, experiment, "\n".join(rows))).encode()


def library(work, kind, define):
    path = os.path.join(work, kind + ".so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O1", "-fvisibility=hidden", "-D" + define,
                    "-o", path, os.path.join(HERE, "unit.c")], check=True, timeout=120)
    with open(path, "rb") as file:
        return file.read()


def write_zip(path, entries):
    """entries: (name, bytes) or (name, bytes, mode) for an entry with Unix mode bits."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in entries:
            info = zipfile.ZipInfo(entry[0])
            info.compress_type = zipfile.ZIP_DEFLATED
            if len(entry) > 2:
                info.external_attr = entry[2] << 16
            archive.writestr(info, entry[1])


def claimed_size(path, name, size):
    """The zip with the entry's uncompressed size in both its headers replaced: a zip whose
    header claims what its data does not hold, made in no time."""
    with open(path, "rb") as file:
        data = bytearray(file.read())
    encoded = name.encode()
    for signature, size_at, name_at in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
        at = data.find(signature)
        while at >= 0 and data[at + name_at:at + name_at + len(encoded)] != encoded:
            at = data.find(signature, at + 1)
        data[at + size_at:at + size_at + 4] = size.to_bytes(4, "little")
    with open(path, "wb") as file:
        file.write(bytes(data))


def build(work):
    os.makedirs(work, exist_ok=True)
    units = {
        "integrator": ("INTEGRATOR", REAL_IO),
        "passthrough": ("PASSTHROUGH", REAL_IO),
        "error5": ("ERROR5", REAL_IO),
        "logging": ("LOGGING", REAL_IO),
        "typed": ("TYPED", TYPED_IO),
        "lacking": ("LACKING", REAL_IO),
    }
    binaries = {}
    for name, (define, variables) in units.items():
        binaries[name] = library(work, name, define)
        write_zip(os.path.join(work, name + ".fmu"),
                  [("modelDescription.xml", description(name, variables)),
                   ("binaries/linux64/%s.so" % name, binaries[name])])
    good = binaries["passthrough"]
    so = "binaries/linux64/passthrough.so"
    xml = description("passthrough", REAL_IO)
    bad = {
        "parent": [("modelDescription.xml", xml), (so, good), ("../x", b"escaped")],
        "link": [("modelDescription.xml", xml), ("binaries", b"/usr/lib", stat.S_IFLNK | 0o777)],
        "nobinary": [("modelDescription.xml", xml), ("binaries/win64/passthrough.dll", good)],
        "notxml": [("modelDescription.xml", b"<fmiModelDescription fmiVersion='2.0'>\n<oops"),
                   (so, good)],
        "sharedref": [("modelDescription.xml", description(
            "passthrough", REAL_IO + [("z", 1, "output", "Real", None)])), (so, good)],
        "nocosim": [("modelDescription.xml", description("passthrough", REAL_IO, False)),
                    (so, good)],
        "fixedstep": [("modelDescription.xml", description("passthrough", REAL_IO, step="0.01")),
                      (so, good)],
        "huge": [("modelDescription.xml", xml), (so, good), ("resources/huge.bin", b"0" * 16)],
    }
    for name, entries in bad.items():
        write_zip(os.path.join(work, name + ".fmu"), entries)
    claimed_size(os.path.join(work, "huge.fmu"), "resources/huge.bin", 0x80000000)
