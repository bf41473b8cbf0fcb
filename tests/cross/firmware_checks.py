"""Checks of a cross-compiled VMM program against the map statements of its source.

What the program should hold is worked out here from the statements alone, independently of the
tools: the mapped structures' sizes are the sums of the members' widths, and the image header
lists one entry per statement. The ELF file is read with arm-none-eabi-readelf.
"""

import os
import re
import shutil
import struct
import subprocess

WIDTH_BITS = {
    "U08": 8, "S08": 8, "U16": 16, "S16": 16,
    "U32": 32, "S32": 32, "UINT": 32, "INT": 32, "U64": 64, "S64": 64,
}
DIRECTIONS = {
    "input": 0, "Input": 0,
    "output": 1, "Output": 1,
    "inout": 2, "Inout": 2, "InOut": 2,
}
SECTIONS = (".inputs", ".outputs", ".inoutputs")
HEADER_SIZE = 512

# The statements of the examples are written in their plain form: one blank between the words.
_STATEMENT = re.compile(r"(?:map|Map) (\w+) (\w+) (?:as|As) (\w+) 0x([0-9A-Fa-f]{4}):(\d*)")


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def statements(source_text):
    """Per direction (input, output, in-/output) the list of (mapping value, width in bits)."""
    found = ([], [], [])
    for line in source_text.splitlines():
        match = _STATEMENT.fullmatch(line.strip())
        if match:
            type_word, _, direction, index, subindex = match.groups()
            width = WIDTH_BITS[type_word]
            value = int(index, 16) << 16 | int(subindex or "0") << 8 | width
            found[DIRECTIONS[direction]].append((value, width))
    return found


def elf_sections(readelf, elf_path):
    """Name -> (type, address, size, flags) of every section of the ELF file."""
    listing = subprocess.run([readelf, "-S", "-W", elf_path], check=True,
                             capture_output=True, text=True).stdout
    sections = {}
    pattern = re.compile(r"\]\s+(\S+)\s+(\S+)\s+([0-9a-f]{8})\s+[0-9a-f]+\s+([0-9a-f]+)"
                         r"\s+[0-9a-f]+\s*([A-Za-z]*)")
    for line in listing.splitlines():
        match = pattern.search(line)
        if match:
            name, kind, address, size, flags = match.groups()
            sections[name] = (kind, int(address, 16), int(size, 16), flags)
    return sections


def check_entry(readelf, elf_path, symbol):
    """The program is entered at symbol, and the raw binary begins with it."""
    header = subprocess.run([readelf, "-h", "-s", "-W", elf_path], check=True,
                            capture_output=True, text=True).stdout
    entry = int(re.search(r"Entry point address:\s+0x([0-9a-f]+)", header).group(1), 16)
    found = re.search(r"^\s*\d+:\s+([0-9a-f]+)\s+\d+\s+FUNC\s+GLOBAL\s+\S+\s+\S+\s+%s$"
                      % re.escape(symbol), header, re.M)
    check(found, "%s is not in the program" % symbol)
    address = int(found.group(1), 16)
    check(entry == address, "the entry is 0x%x, %s is at 0x%x" % (entry, symbol, address))
    # Thumb code: bit 0 of a function's address only selects the instruction set.
    check(address & ~1 == 0, "%s is at 0x%x, not at the start of the program" % (symbol, address))


def check_mapped_sections(sections, expected):
    """Each direction with statements has its section of exactly the packed size; others none."""
    for name, direction in zip(SECTIONS, expected):
        if direction:
            check(name in sections, "%s is missing" % name)
            kind, _, size, flags = sections[name]
            packed = sum(width for _, width in direction) // 8
            check(size == packed,
                  "%s is %d bytes, the packed members take %d" % (name, size, packed))
            check(kind == "PROGBITS" and "A" in flags,
                  "%s is not loaded with the program (%s, flags %s)" % (name, kind, flags))
        else:
            check(name not in sections, "%s exists without a statement" % name)


def check_raw_binary(sections, binary):
    """The raw binary is the loaded sections from address 0 on, without a gap at either end."""
    loaded = [(address, size) for kind, address, size, flags in sections.values()
              if kind == "PROGBITS" and "A" in flags and size]
    check(min(address for address, _ in loaded) == 0, "the program does not start at address 0")
    end = max(address + size for address, size in loaded)
    check(len(binary) == end,
          "the raw binary has %d bytes, the loaded sections end at %d" % (len(binary), end))


def check_packed_image(image, expected, binary, version):
    """Header fields and entries as the statements give them, then the raw binary unchanged."""
    check(len(image) == HEADER_SIZE + len(binary),
          "the image has %d bytes, expected %d" % (len(image), HEADER_SIZE + len(binary)))
    check(image[0:4] == b"KRPX", "magic %r" % image[0:4])
    check(image[4:8] == bytes([0, version, 0, 0]),
          "version word %s, expected VMM version %d" % (image[4:8].hex(" "), version))
    size, *counts = struct.unpack_from("<4I", image, 8)
    check(size == HEADER_SIZE, "header size %d" % size)
    check(counts == [len(direction) for direction in expected],
          "entry counts %s, the statements give %s" % (counts, [len(d) for d in expected]))
    check(image[24:32] == bytes(8), "reserved bytes are not zero")
    values = [value for direction in expected for value, _ in direction]
    entries = list(struct.unpack_from("<%dI" % len(values), image, 32))
    check(entries == values, "entries %s, the statements give %s" % (
        " ".join("%08X" % v for v in entries), " ".join("%08X" % v for v in values)))
    check(image[32 + 4 * len(values):HEADER_SIZE] == bytes(HEADER_SIZE - 32 - 4 * len(values)),
          "the header is not zero behind the entries")
    check(image[HEADER_SIZE:] == binary, "the image does not end with the raw binary")


def check_program(readelf, build_dir, name, source_text, version, entry="main"):
    """All checks of one program built by vmm_add_program() in build_dir."""
    expected = statements(source_text)
    elf = "%s/%s.elf" % (build_dir, name)
    sections = elf_sections(readelf, elf)
    check_entry(readelf, elf, entry)
    check_mapped_sections(sections, expected)
    with open("%s/%s.bin" % (build_dir, name), "rb") as file:
        binary = file.read()
    check_raw_binary(sections, binary)
    with open("%s/%s.usr" % (build_dir, name), "rb") as file:
        check_packed_image(file.read(), expected, binary, version)
    return expected


def sub_build_environment():
    """The host build's compiler settings must not leak into the firmware's."""
    env = dict(os.environ)
    for name in ("CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "MAKEFLAGS"):
        env.pop(name, None)
    return env


def cross_build(source, build, args, env):
    """Configures the CMake project SOURCE in BUILD, emptied first, with the cross compiler and the
    tools of args.tools_build, and builds it. (True, what configuring and building printed), or
    (False, what the failing command said)."""
    shutil.rmtree(build, ignore_errors=True)
    output = ""
    for command in (
            ["cmake", "-S", source, "-B", build, "-G", args.generator,
             "-DCMAKE_BUILD_TYPE=MinSizeRel",
             "-DCMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake" % args.source_dir,
             "-DVmmTools_DIR=%s" % args.tools_build],
            ["cmake", "--build", build, "-j", "2"]):
        result = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=600)
        if result.returncode != 0:
            return False, "%s ended with %d:\n%s" % (" ".join(command), result.returncode,
                                                      result.stdout)
        output += result.stdout
    return True, output
