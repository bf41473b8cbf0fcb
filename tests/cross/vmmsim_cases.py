"""vmmsim's command-line cases, on the programs that vmmsim_test.py builds with the cross compiler
(VMMSIM_PROGRAMS names their build directory, VMMSIM_SOURCES their sources).

Values in the expected traces are worked out by hand from the programs' sources. Instruction
counts and stack use depend on the compiler and are only checked for their form. A fault's address
is checked against addr2line, which must place it on the line vmmsim names.
"""

import json
import os
import re
import struct
import subprocess

from cli_runner import ANY, Check, Executable, case, run

PROGRAMS = os.environ["VMMSIM_PROGRAMS"]
SOURCES = os.environ["VMMSIM_SOURCES"]
ADDR2LINE = "arm-none-eabi-addr2line"


def built(name):
    with open(os.path.join(PROGRAMS, name), "rb") as file:
        return file.read()


def program(name):
    """The ELF and the packed image of a built program, as given files."""
    return {name + ".elf": built(name + ".elf"), name + ".usr": built(name + ".usr")}


def patched(data, offset, replacement):
    return data[:offset] + replacement + data[offset + len(replacement):]


READELF = "arm-none-eabi-readelf"


def section_moved(data, index, address):
    """The ELF with section number index at another address (sh_addr of its header)."""
    table = int.from_bytes(data[0x20:0x24], "little")
    entry_size = int.from_bytes(data[0x2e:0x30], "little")
    return patched(data, table + index * entry_size + 12, address.to_bytes(4, "little"))


def member_moved(name, member, offset):
    """The built ELF with the one-byte DW_AT_data_member_location of the member set to offset,
    found where readelf shows it."""
    path = os.path.join(PROGRAMS, name)
    sections = subprocess.run([READELF, "-SW", path], stdout=subprocess.PIPE, text=True).stdout
    info = int(re.search(r"\.debug_info\s+\S+\s+\S+\s+(\S+)", sections).group(1), 16)
    dump = subprocess.run([READELF, "--debug-dump=info", path], stdout=subprocess.PIPE,
                          text=True).stdout
    die = re.search(r"DW_AT_name\s*:.*: %s\n(?:.*\n)*?\s*<(\w+)>\s+DW_AT_data_member_location"
                    % re.escape(member), dump)
    return patched(built(name), info + int(die.group(1), 16), bytes([offset]))


COUNTER = program("counter")
FAULTS = program("faults")
FAULTS_SOURCE = os.path.join(SOURCES, "faults.cpp")


def marked(marker, name="faults"):
    """The line of NAME.cpp that carries the comment "// fault: MARKER"."""
    with open(os.path.join(SOURCES, name + ".cpp")) as source_file:
        lines = source_file.read().splitlines()
    return next(number for number, text in enumerate(lines, 1)
                if text.endswith("// fault: " + marker))


SUMMARY = (r"instructions per cycle: min (\d+), mean (\d+\.\d), max (\d+) \(cycle (\d+)\)\n"
           r"stack use: (\d+) of (\d+) bytes\n")


def summary(cycles, stack=8192, checks=None):
    """The summary's lines, instruction counts and stack use as patterns."""
    text = re.escape("cycles run: %d\n" % cycles)
    if cycles == 0:
        text += re.escape("instructions per cycle: none, no cycle completed\n")
        text += r"stack use: (\d+) of %d bytes\n" % stack
    else:
        text += SUMMARY.replace(r"(\d+) bytes", "%d bytes" % stack)
    if checks:
        text += re.escape("checks: %s\n" % checks)
    return text


def matches(pattern, judge_more=None):
    """Standard output matching the pattern whole; judge_more(match) may find more wrong."""
    def judge(output):
        text = output.decode("utf-8", "replace")
        match = re.fullmatch(pattern, text)
        if not match:
            return "%r does not match %r" % (text, pattern)
        return judge_more(match) if judge_more else None
    return Check(judge)


def line_with(text, name="faults"):
    """The line of NAME.cpp that holds the text."""
    with open(os.path.join(SOURCES, name + ".cpp")) as source_file:
        lines = source_file.read().splitlines()
    return next(number for number, line in enumerate(lines, 1) if text in line)


REGISTER_NAMES = ["r%d" % n for n in range(13)] + ["sp", "lr", "pc", "xpsr"]


def registers():
    """The register block: six to a line, each value in eight hex digits."""
    text = ""
    for i, register in enumerate(REGISTER_NAMES):
        text += ("  registers:" if i == 0 else "\n            ") if i % 6 == 0 else ""
        text += " %s 0x[0-9a-f]{8}" % register
    return text + "\n"


def call_stack(calls, more=None, name="faults"):
    """The call stack's lines: each call a function (None where no function holds the address)
    and its line in NAME.cpp (a marker or a line number; None for a library's own line)."""
    source = os.path.join(SOURCES, name + ".cpp")
    text = re.escape("  call stack:\n")
    for index, (function, line) in enumerate(calls):
        text += r"    #%d 0x[0-9a-f]{8}" % index
        if function:
            text += re.escape(" in " + function)
        if isinstance(line, str):
            line = marked(line, name)
        if line is not None:
            text += re.escape(" at %s:%d" % (source, line))
        elif function:
            text += r"(?: at [^\n]*)?"
        text += "\n"
    if more:
        text += r"    \.\.\. %s more\n" % more
    return text


def fault_at(marker, cycle, what, function=None, caller=None, then="", name="faults", calls=None,
             more=None, notes=""):
    """A fault message at the marked line of NAME.cpp; its address (in user code) placed there by
    addr2line too. With caller, the fault is in library code and the line is the caller's. Below
    it the notes (a pattern), the call stack (by default the faulting function, or the library
    function and its caller, or the jump's target and main) and the registers; each frame in the
    user's source placed at its line by addr2line."""
    line = marked(marker, name)
    source = os.path.join(SOURCES, name + ".cpp")
    head = re.escape("%s:%d: error: cycle %d: " % (source, line, cycle)) + what
    if caller:
        where = (r"; at 0x(?P<pc>[0-9a-f]+) in %s, called from %s "
                 r"\(return address 0x(?P<ret>[0-9a-f]+)\)\n" % (re.escape(function), re.escape(caller)))
    elif function:
        where = r"; at 0x(?P<pc>[0-9a-f]+) in %s\n" % re.escape(function)
    else:
        where = (r"; at 0x(?P<pc>[0-9a-f]+), called from main "
                 r"\(return address 0x(?P<ret>[0-9a-f]+)\)\n")
    if calls is None:
        if caller:
            calls = [(function, None), (caller, marker)]
        elif function:
            calls = [(function, marker)]
        else:
            calls = [(None, None), ("main", marker)]
    details = notes + call_stack(calls, more, name) + registers()
    elf = os.path.join(PROGRAMS, name + ".elf")

    def addr2line(address):
        found = subprocess.run([ADDR2LINE, "-e", elf, "0x%x" % address], stdout=subprocess.PIPE,
                               text=True).stdout
        return found.split(" (discriminator")[0].strip()

    def placed(match):
        # In user code the instruction's own line; otherwise the call's, just before the return.
        address = (int(match.group("pc"), 16) if function and not caller
                   else int(match.group("ret"), 16) - 2)
        found = addr2line(address)
        if found != "%s:%d" % (source, line):
            return "addr2line places 0x%x at %s" % (address, found)
        for frame in re.finditer(r"    #\d+ 0x([0-9a-f]{8}) in .* at (%s:\d+)\n" % re.escape(source),
                                 match.string):
            found = addr2line(int(frame.group(1), 16))
            if found != frame.group(2):
                return "addr2line places frame 0x%s at %s" % (frame.group(1), found)
        return None
    return matches(head + where + details + then, placed)


def budget_in_loop(first, last, cycle, budget, then=""):
    """The budget running out in the loop of faults.cpp from the line marked FIRST to the one
    marked LAST: the fault's line is one of them, and the message names them all."""
    start, end = marked(first), marked(last)
    pattern = (re.escape(FAULTS_SOURCE + ":") + r"(\d+)" + re.escape(
        ": error: cycle %d: the entry function did not return within %d instructions"
        % (cycle, budget)) + r"; at 0x[0-9a-f]+ in main\n"
        + re.escape("  the loop runs over lines %d-%d\n" % (start, end))
        + call_stack([("main", None)], None, "faults") + registers() + then)

    def inside(match):
        line = int(match.group(1))
        return None if start <= line <= end else "line %d is outside the loop" % line
    return matches(pattern, inside)


def choose(mode, address=0, depth=0, cycle=2):
    """A stimulus for the faults program: its mode and details from the cycle on."""
    return ("cycle,mode,address,depth\n%d,%d,%d,%d\n" % (cycle, mode, address, depth)).encode()


OUTSIDE = 0x40000000
DESCEND = "(anonymous namespace)::descend(unsigned long)"
STORE_AT_CALLS = [("(anonymous namespace)::storeAt(unsigned long, unsigned long)", "write"),
                  ("main", line_with("storeAt(In.address, 1);"))]
# chain<24> calls down to chain<0>; a 1024-byte stack ends at chain<CHAIN_REACHED>, with main's
# frame and the 64-byte frames of the levels above it.
CHAIN_LEVELS = 24
CHAIN_REACHED = 3


def chain(level):
    return "unsigned long (anonymous namespace)::chain<%d>(unsigned long)" % level

# The counter program over four cycles (counter.cpp): level = setpoint * gain + bias, steps
# counts the cycles, scaled = stamp * -3 as S64, total adds the gain, InOut.level = level / 2.
STIMULUS = (b"cycle,setpoint,gain,stamp,bias\n"
            b"0,100,2,0x10,-5\n"
            b"2,-300,,18446744073709551615,\n")
TRACE = (b"cycle,setpoint,gain,stamp,Out.level,steps,scaled,bias,total,InOut.level\n"
         b"0,100,2,16,195,1,-48,-5,2,97\n"
         b"1,100,2,16,195,2,-48,-5,4,97\n"
         b"2,-300,2,18446744073709551615,-605,3,3,-5,6,-302\n"
         b"3,-300,2,18446744073709551615,-605,4,3,-5,8,-302\n")
EXPECT = (b"cycle,Out.level,steps,total,InOut.level\n"
          b"1,195,2,3..5,\n"
          b"3,-605,0x4,8,-302\n")
WRONG = (b"cycle,Out.level,steps,total,InOut.level\n"
         b"1,195,7,0..3,\n"
         b"3,-605,4,8,-302\n")


# The filter bank (filter.cpp) worked out from its description: bank b filters sample + b * offset
# with the weight (b + 1) * (64 - k) * 2^20 for the input k cycles old, each product rounded down
# to Q31, so it adds floor((b + 1) * (64 - k) * input / 2048); the ring holds zeros at first.
def filter_trace(stimulus_rows, cycles, every):
    """The trace of the filter over the cycles, from {cycle: (sample, offset, shift, select)}."""
    rows = ["cycle,sample,offset,shift,select,first,last,selected,total,taken"]
    inputs = []  # per cycle, the 16 banks' inputs
    current = None
    for cycle in range(cycles):
        current = stimulus_rows.get(cycle, current)
        sample, offset, shift, select = current
        inputs.append([sample + bank * offset for bank in range(16)])
        sums = [sum((bank + 1) * (64 - k) * inputs[cycle - k][bank] // 2048
                    for k in range(min(64, cycle + 1))) for bank in range(16)]
        if cycle % every == 0:
            shift = min(shift, 31)
            rows.append(",".join(str(v) for v in (
                cycle, sample, offset, shift, select, sums[0] >> shift, sums[15] >> shift,
                sums[select % 16] >> shift, sum(sums), cycle + 1)))
    return ("\n".join(rows) + "\n").encode()


FILTER = program("filter")
FILTER_STIMULUS = (b"cycle,sample,offset,shift,select\n"
                   b"0,1000,3,0,5\n"
                   b"70,-700,,2,\n"
                   b"100,,-40,,15\n")
FILTER_INPUTS = {0: (1000, 3, 0, 5), 70: (-700, 3, 2, 5), 100: (-700, -40, 2, 15)}
# Worked out by hand: a constant 1000 in bank 0 settles at the sum of floor(1000 * j / 2048) for
# j = 1..64, which is 981 (j = 1 gives 0, j = 64 gives 31).
FILTER_EXPECT = b"cycle,first\n63,981\n69,981\n"

# A description of the counter's objects, written for these cases: sub 3 of 0x2100 has no
# DefaultValue, and 0x2102 has no sub 3.
EDS_LINES = [
    "[FileInfo]", "FileName=counter.eds", "[DeviceInfo]", "VendorName=Test",
    "[2100]", "ParameterName=Setpoints", "ObjectType=0x9", "SubNumber=4",
    "[2100sub0]", "ParameterName=Highest sub-index", "DataType=0x0005", "AccessType=ro",
    "DefaultValue=3",
    "[2100sub1]", "ParameterName=Setpoint", "DataType=0x0003", "AccessType=rw", "PDOMapping=1",
    "DefaultValue=-20",
    "[2100sub2]", "ParameterName=Gain", "DataType=0x0005", "AccessType=rw", "PDOMapping=1",
    "DefaultValue=$nodeid+2",
    "[2100sub3]", "ParameterName=Stamp", "DataType=0x001B", "AccessType=rw", "PDOMapping=1",
    "[2102]", "ParameterName=Shared", "ObjectType=0x9", "SubNumber=3",
    "[2102sub0]", "ParameterName=Highest sub-index", "DataType=0x0005", "AccessType=ro",
    "DefaultValue=2",
    "[2102sub1]", "ParameterName=Bias", "DataType=0x0002", "AccessType=rw", "PDOMapping=1",
    "DefaultValue=0x7F",
    "[2102sub2]", "ParameterName=Total", "DataType=0x0007", "AccessType=rw", "PDOMapping=1",
    "DefaultValue=010",
]
EDS = ("\r\n".join(EDS_LINES) + "\r\n").encode()


def eds_line(text):
    return EDS_LINES.index(text) + 1


# The velocity controller (controller.cpp): Idle goes to Ramp while enabled, Ramp to Run once
# three speeds are in the history, and in Run the PI loop adds ki * (setpoint - speed) to the
# integral unless the output 4 * error + integral is past the limit 1000; the phase reports the
# mode as 10, 17, 12 or 31. The stimulus forces Fault before cycle 5, which drops the integral.
CONTROLLER = program("controller")
CONTROLLER_SOURCE = os.path.join(SOURCES, "controller.cpp")
CONTROLLER_EXTRA = os.path.join(SOURCES, "controller_extra.cpp")
WATCH = "ctl::pi.integral,ctl::mode,main::runCycles,ctl::limited,ctl::filter.history"
WATCH_STIMULUS = (b"cycle,setpoint,speed,enable,ctl::mode\n"
                  b"0,100,10,1,\n"
                  b"3,1000,20,,\n"
                  b"5,,,,Fault\n")
WATCH_TRACE = (b"cycle,setpoint,speed,enable,targetTorque,phase,ctl::pi.integral,ctl::mode,"
               b"main::runCycles,ctl::limited," +
               b",".join(b"ctl::filter.history[%d]" % i for i in range(8)) + b"\n"
               b"0,100,10,1,0,17,0,Ramp,0,0,10,0,0,0,0,0,0,0\n"
               b"1,100,10,1,0,17,0,Ramp,0,0,10,10,0,0,0,0,0,0\n"
               b"2,100,10,1,360,12,90,Run,0,0,10,10,10,0,0,0,0,0\n"
               b"3,1000,20,1,1000,12,90,Run,1,1,10,10,10,20,0,0,0,0\n"
               b"4,1000,20,1,1000,12,90,Run,2,1,10,10,10,20,20,0,0,0\n"
               b"5,1000,20,1,90,31,0,Fault,2,0,10,10,10,20,20,20,0,0\n"
               b"6,1000,20,1,0,31,0,Fault,2,0,10,10,10,20,20,20,20,0\n")
# Names the trace does not show, too: a member of a nested structure, an element, and the ticks
# of the second source; a range of enumerators, and true for a bool.
WATCH_EXPECT = (b"cycle,ctl::mode,ctl::pi.integral,main::runCycles,ctl::limited,"
                b"ctl::filter.state.count,ctl::filter.history[3],ticks@controller_extra.cpp\n"
                b"2,Run,90,0,false,,,\n"
                b"4,Ramp..Run,90,2,true,5,20,5\n"
                b"6,ctl::Mode::Fault,0,,,7,,7\n")
WATCH_WRONG = (b"cycle,ctl::mode,ctl::pi.integral\n"
               b"4,Ramp,100\n")


def declared(source, text):
    """The line of the source that declares a variable: the first that holds the text."""
    with open(source) as source_file:
        return next(number for number, line in enumerate(source_file.read().splitlines(), 1)
                    if text in line)


def symbol(name, elf="controller"):
    """A symbol's address, from the cross toolchain's nm."""
    listing = subprocess.run(["arm-none-eabi-nm", os.path.join(PROGRAMS, elf + ".elf")],
                             stdout=subprocess.PIPE, text=True).stdout
    return next(int(line.split()[0], 16) for line in listing.splitlines()
                if line.split()[-1] == name)


def watch_refused(name, watched, message):
    return usage("--watch: " + name, ["--watch", watched, "controller.elf", "controller.usr"],
                 "--watch: " + message, given=CONTROLLER)


def column_refused(name, header, column, message):
    return case("refused column: " + name,
                run("vmmsim", "--expect", "e.csv", "controller.elf", "controller.usr", code=1,
                    stdout=("e.csv:1:%d: error: %s\n" % (column, message)).encode()),
                given=dict(CONTROLLER, **{"e.csv": ("cycle,%s\n0,1\n" % header).encode()}))


def listing_problem(output):
    try:
        document = json.loads(output)
    except ValueError as error:
        return "not JSON: %s" % error
    entries = {entry["name"]: entry for entry in document.get("variables", [])}
    wanted = {"ctl::pi.integral": ("S32", symbol("_ZN3ctl2piE") + 8, 4),
              "ctl::mode": ("Mode", symbol("_ZN3ctl4modeE"), 1),
              "ctl::filter.history": ("S16[8]", symbol("_ZN3ctl6filterE") + 4, 16)}
    for name, (type_name, address, size) in wanted.items():
        entry = entries.get(name, {})
        found = (entry.get("type"), entry.get("address"), entry.get("size"))
        if found != (type_name, address, size):
            return "%s is %r, not %r" % (name, found, (type_name, address, size))
    if entries["ctl::mode"].get("file") != CONTROLLER_SOURCE or document.get("schemaVersion") != 1:
        return "ctl::mode %r, schemaVersion %r" % (entries["ctl::mode"], document.get("schemaVersion"))
    return None


NOT_DESCRIBED = ("counter.eds: warning: 0x2102:03 (InOut.level) is not in the description: it "
                 "starts from 0\n")
# The same objects with the DefaultValue forms that real descriptions write.
EDS_FORMS = (EDS.replace(b"DefaultValue=-20", b"DefaultValue=-0x10")
             .replace(b"DefaultValue=$nodeid+2", b"DefaultValue=$NODEID + 0x80")
             .replace(b"DataType=0x001B\r\n", b"DataType=0x001B\r\nDefaultValue=0x600+$NODEID\r\n")
             .replace(b"DefaultValue=0x7F", b"DefaultValue=$NODEID")
             .replace(b"DataType=0x0007\r\nAccessType=rw\r\nPDOMapping=1\r\nDefaultValue=010",
                      b"DataType=0x0008\r\nAccessType=rw\r\nPDOMapping=1\r\nDefaultValue=5.2"))
assert EDS_FORMS.count(b"$NODEID") == 3 and b"=5.2" in EDS_FORMS


def bad_program(name, data, message):
    return case("refused: " + name,
                run("vmmsim", "x.elf", "counter.usr", stdout=("x.elf: error: %s\n" % message).encode(),
                    code=1),
                given={"x.elf": data, "counter.usr": COUNTER["counter.usr"]})


def bad_image(name, data, message):
    return case("refused image: " + name,
                run("vmmsim", "counter.elf", "x.usr",
                    stdout=("x.usr: error: %s\n" % message).encode(), code=1),
                given={"counter.elf": COUNTER["counter.elf"], "x.usr": data})


def usage(name, args, message, given=None):
    return case("usage: " + name,
                run("vmmsim", *args, stdout=("vmmsim: %s\nRun 'vmmsim --help' for the usage.\n"
                                             % message).encode(), code=2),
                given=given or COUNTER)


def json_fields(wanted):
    """A JSON document whose fields named in wanted have those values."""
    def judge(output):
        try:
            document = json.loads(output)
        except ValueError as error:
            return "not JSON: %s" % error
        for key, value in wanted.items():
            if document.get(key) != value:
                return "%s is %r, not %r" % (key, document.get(key), value)
        return None
    return Check(judge)


def moved_section(data, name, address):
    """An ELF32 file with the section NAME moved to ADDRESS in its section header."""
    shoff, = struct.unpack_from("<I", data, 32)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 46)
    names_offset, = struct.unpack_from("<I", data, shoff + shstrndx * shentsize + 16)
    for index in range(shnum):
        header = shoff + index * shentsize
        name_offset, = struct.unpack_from("<I", data, header)
        start = names_offset + name_offset
        if data[start:data.index(b"\0", start)] == name.encode():
            return patched(data, header + 12, struct.pack("<I", address))
    raise KeyError(name)


LATE = program("late_constants")
LATE_TRACE = (b"cycle,index,spoil,value,count\n"
              b"0,2,0,33,7\n"
              b"1,2,0,33,9\n"
              b"2,2,0,33,11\n")


def tracefile(*files):
    """An lcov tracefile: per file (path, functions as (line, name, calls), conditional branches
    as (line, taken, not taken) in address order, lines as {line: count})."""
    text = ""
    for path, functions, branches, lines in files:
        text += "TN:\nSF:%s\n" % path
        text += "".join("FN:%d,%s\n" % (line, name) for line, name, _ in functions)
        text += "".join("FNDA:%d,%s\n" % (calls, name) for _, name, calls in functions)
        text += "FNF:%d\nFNH:%d\n" % (len(functions), sum(1 for f in functions if f[2]))
        blocks = {}
        for line, taken, not_taken in branches:
            block = blocks[line] = blocks.get(line, -1) + 1
            text += "BRDA:%d,%d,0,%d\nBRDA:%d,%d,1,%d\n" % (line, block, taken, line, block,
                                                            not_taken)
        ways = [n for _, taken, not_taken in branches for n in (taken, not_taken)]
        text += "BRF:%d\nBRH:%d\n" % (len(ways), sum(1 for n in ways if n))
        text += "".join("DA:%d,%d\n" % (line, lines[line]) for line in sorted(lines))
        text += "LF:%d\nLH:%d\nend_of_record\n" % (len(lines), sum(1 for n in lines.values() if n))
    return text.encode()


def source_lines(path):
    with open(path) as source_file:
        return source_file.read().splitlines()


def counted(path, counts):
    """{line: count} for the lines of the file that start with each text (after blanks)."""
    lines = source_lines(path)
    result = {}
    for text, count in counts:
        number = next(n for n, line in enumerate(lines, 1) if line.strip().startswith(text))
        result[number] = count
    return result


def branch_mark(marker):
    """The line of branches.cpp that carries the comment "// coverage: MARKER"."""
    return next(n for n, line in enumerate(source_lines(BRANCHES_SOURCE), 1)
                if line.endswith("// coverage: " + marker))


BRANCHES = program("branches")
BRANCHES_SOURCE = os.path.join(SOURCES, "branches.cpp")
# Level 150 in cycles 0 and 1, 50 in cycle 2: the alarm twice, never the one over 200. At -O0
# each if branches past its body when its condition fails (bls): taken is the condition false.
BRANCHES_COVERAGE = tracefile((
    BRANCHES_SOURCE,
    [(branch_mark("inner") - 1, "alarmFor", 2), (line_with("int main", "branches"), "main", 3)],
    [(branch_mark("inner"), 2, 0), (branch_mark("outer"), 1, 2)],
    counted(BRANCHES_SOURCE, [("U08 alarmFor", 2), ("if (value", 2), ("return 2", 0),
                              ("return 1", 2), ("int main", 3), ("++InOut", 3),
                              ("if (In.level", 3), ("Out.alarm = alarmFor", 2),
                              ("Out.alarm = 0", 1), ("return 0", 3)])
    | {len(source_lines(BRANCHES_SOURCE)): 3, branch_mark("never") + 3: 2}))

EXAMPLE = os.path.normpath(os.path.join(SOURCES, "..", "..", "..", "examples"))
MOTOR = os.path.join(EXAMPLE, "motor", "motor.cpp")
RAMP = os.path.join(EXAMPLE, "motor", "ramp.cpp")


def example_coverage():
    """The example's scenario on its Debug build (-O0), derived by hand from motor.cpp and the
    scenario of examples/CMakeLists.txt: 13 cycles; cycle 0 without the enable bit; limit mode in
    cycles 1-6 and 10-12 (9), at its bound in 3, 4 (the other way) and 12; hold mode in 7 and 8;
    mode 7 falling back to off in 9; a trim out of range only in 6 and never below -50; upTime 0
    only in 10; the error negative only in 4 (the signed division by 8 adjusts it). clamp() is
    called 9 times by the limit mode and twice by rampToward(); it takes the low bound in 4 and 7,
    the high one in 12. At -O0 a condition's branch skips its code: taken is the condition false,
    but for the second half of an || (taken when it holds) and the division's check. The limit's
    ?: is an IT block, taken when the limit is 100 % or more (10-12)."""
    motor = counted(MOTOR, [
        ("S32 torqueBound", 9), ("const S32 percent", 9), ("return kRatedTorque", 9),
        ("S32 torqueDemand", 9), ("int main", 13), ("++InOut.cycleCount", 13),
        ("if (InOut.trim", 13), ("const S32 error", 13), ("Out.velocityError", 13),
        ("U16 flags", 13), ("S32 demand", 13), ("if ((In.controlWord", 13),
        ("flags |= kFlagEnableMissing", 1), ("} else if (InOut.mode == kLimit", 12),
        ("const S32 bound", 9), ("demand = clamp", 9), ("if (demand == bound", 9),
        ("flags |= kFlagLimited", 3), ("++Out.limitHits", 3), ("} else if (InOut.mode == kHold", 3),
        ("demand = rampToward", 2), ("InOut.mode = kOff", 1), ("Out.targetTorque", 13),
        ("Out.statusFlags", 13), ("Out.torqueSum", 13), ("return 0", 13)])
    # The closing braces of torqueBound() and main(), which return.
    motor[line_with_in(MOTOR, "return kRatedTorque") + 1] = 9
    motor[line_with_in(MOTOR, "return 0;") + 1] = 13
    # flags |= kFlagActive, twice: in limit and in hold mode.
    active = [n for n, line in enumerate(source_lines(MOTOR), 1) if "flags |= kFlagActive" in line]
    motor[active[0]] = 9
    motor[active[1]] = 2
    at = lambda text: line_with_in(MOTOR, text)
    branches = [(at("const S32 percent"), 3, 6), (at("torqueDemand(S32"), 8, 1), (at("if (InOut.trim"), 1, 12),
                (at("if (InOut.trim"), 12, 0), (at("if ((In.controlWord"), 12, 1),
                (at("kLimit) {"), 3, 9), (at("if (demand == bound"), 2, 7),
                (at("if (demand == bound"), 6, 1), (at("kHold) {"), 1, 2),
                (at("In.upTime == 0"), 1, 12)]
    ramp = counted(RAMP, [("S32 clamp", 11), ("if (value < low)", 11), ("if (value > high)", 9),
                          ("return value", 8), ("S32 rampToward", 2), ("return clamp", 2)])
    ramp[line_with_in(RAMP, "return value") + 1] = 11
    ramp[line_with_in(RAMP, "return clamp") + 1] = 2
    return tracefile(
        (MOTOR, [(at("S32 torqueBound"), "torqueBound", 9), (at("S32 torqueDemand"), "torqueDemand", 9),
                 (at("int main"), "main", 13)], branches, motor),
        (RAMP, [(line_with_in(RAMP, "S32 clamp"), "_Z5clamplll", 11),
                (line_with_in(RAMP, "S32 rampToward"), "_Z10rampTowardlll", 2)],
         [(line_with_in(RAMP, "if (value < low)"), 9, 2), (line_with_in(RAMP, "if (value > high)"), 8, 1)],
         ramp))


def line_with_in(path, text):
    return next(n for n, line in enumerate(source_lines(path), 1) if text in line)


MOTOR_DEBUG = program("motor_debug")
EXAMPLE_SCENARIO = {name: open(os.path.join(EXAMPLE, "motor", name), "rb").read()
                    for name in ("motor_stimulus.csv", "motor_expect.csv")}

ELF = COUNTER["counter.elf"]
IMAGE = COUNTER["counter.usr"]


UNITS = os.environ["VMMSIM_UNITS"]


def unit(name):
    """A hand-written Co-Simulation unit that vmmsim_test.py built (plant_units/), as given files."""
    with open(os.path.join(UNITS, name + ".fmu"), "rb") as file:
        return {name + ".fmu": file.read()}


# The integrator y += u * dt in a loop with the counter: Out.steps (k + 1 in cycle k) into u,
# y * 1000 into In.setpoint; with gain 1, Out.level = setpoint. Before cycle k the unit has
# stepped k times, so the program sees y = 0.001 * (1 + 2 + ... + k): setpoint k(k+1)/2, the sum
# of the steps of the cycles before, never its own cycle's: the one-cycle delay. The last column
# is the unit's y after the step of cycle k, 0.001 (k+1)(k+2)/2: what cycle k + 1 will see.
LOOP = b"from,to,gain,offset\nsteps,u,1,0\ny,setpoint,1000,0\n"
LOOP_HEADER = b"cycle,setpoint,gain,stamp,Out.level,steps,scaled,bias,total,InOut.level,plant.y\n"
LOOP_TRACE = (LOOP_HEADER +
              b"0,0,1,0,0,1,0,0,1,0,0.001\n"       # y = 0 before any step
              b"1,1,1,0,1,2,0,0,2,0,0.003\n"       # 0 + 1 (the steps of cycle 0)
              b"2,3,1,0,3,3,0,0,3,1,0.006\n"       # 1 + 2
              b"3,6,1,0,6,4,0,0,4,3,0.01\n"        # 3 + 3
              b"4,10,1,0,10,5,0,0,5,5,0.015\n")    # 6 + 4
# A stimulus cell overrides the unit in its cycle only: setpoint -7 in cycle 3 (InOut.level
# -7 / 2 = -3), the unit's 10 again in cycle 4, which the override did not change.
LOOP_OVERRIDDEN = LOOP_TRACE.replace(b"3,6,1,0,6,4,0,0,4,3,", b"3,-7,1,0,-7,4,0,0,4,-3,")
PLANT_RUN = ("--connect", "c.csv", "--cycles", "5", "counter.elf", "counter.usr")


def plant_refused(name, text):
    return case("--plant: %s is refused, nothing left unpacked" % name,
                run("vmmsim", "--plant", name + ".fmu", *PLANT_RUN, code=1,
                    stdout=(name + ".fmu: error: " + text + "\n").encode()),
                given=dict(COUNTER, **unit(name), **{"c.csv": LOOP}))


def connect_refused(rows, text):
    return case("--connect: " + text,
                run("vmmsim", "--plant", "typed.fmu", "--connect", "c.csv", "counter.elf",
                    "counter.usr", code=1, stdout=("c.csv:" + text + "\n").encode()),
                given=dict(COUNTER, **unit("typed"), **{"c.csv": rows}))

CASES = [

    # The plant: hand-written Co-Simulation units in a loop with the counter.
    case("--plant: a closed loop with an integrator, one cycle late, computed by hand",
         run("vmmsim", "--plant", "integrator.fmu", "--stimulus", "s.csv", "--trace", "t.csv",
             *PLANT_RUN, stdout=matches(summary(5))),
         run("vmmsim", "--plant", "integrator.fmu", "--stimulus", "o.csv", "--trace", "u.csv",
             *PLANT_RUN, stdout=matches(summary(5))),
         given=dict(COUNTER, **unit("integrator"), **{
             "c.csv": LOOP, "s.csv": b"cycle,gain\n0,1\n",
             "o.csv": b"cycle,gain,setpoint\n0,1,\n3,,-7\n"}),
         after={"t.csv": LOOP_TRACE, "u.csv": LOOP_OVERRIDDEN}),
    case("--plant: a pass-through and a unit with Real, Integer and Boolean variables",
         run("vmmsim", "--plant", "passthrough.fmu", "--connect", "p.csv", "--stimulus", "s.csv",
             "--cycles", "3", "--trace", "-", "counter.elf", "counter.usr",
             stdout=LOOP_HEADER +
                    b"0,0,3,0,0,1,0,0,3,0,2\n"
                    b"1,2,3,0,6,2,0,0,6,3,4\n"
                    b"2,4,3,0,12,3,0,0,9,6,6\n", stderr=matches(summary(3))),
         run("vmmsim", "--plant", "typed.fmu", "--connect", "t.csv", "--stimulus", "s.csv",
             "--cycles", "3", "--trace", "-", "counter.elf", "counter.usr",
             stdout=b"cycle,setpoint,gain,stamp,Out.level,steps,scaled,bias,total,InOut.level,"
                    b"plant.r2,plant.i2,plant.b2\n"
                    b"0,0,3,0,0,1,0,0,3,0,2.5,2,1\n"
                    b"1,3,3,2,10,2,-6,1,6,5,4.5,3,1\n"
                    b"2,5,3,3,16,3,-9,1,9,8,6.5,4,1\n", stderr=matches(summary(3))),
         given=dict(COUNTER, **unit("passthrough"), **unit("typed"), **{
             "s.csv": b"cycle,gain\n0,3\n",
             # y = u = the steps of the cycle before, times 2.
             "p.csv": b"from,to,gain,offset\nsteps,u,2,0\nplant.y,setpoint,1,0\n",
             # Each a cycle late: setpoint = 2 (steps + 0.25) rounded half away from zero
             # (2.5 -> 3, 4.5 -> 5), stamp = total / 3 + 1, bias = !b with b at its start, false.
             # The unit's outputs (last columns) are those of the next row's cycle.
             "t.csv": b"from,to,gain,offset\nsteps,r,1,0.25\nr2,setpoint,1,0\n"
                      b"total,i,0.3333333333333333,0\ni2,stamp,1,0\nb2,bias,,\n"})),
    case("--plant: the unit's outputs plotted by name, only with --plant, not in hex",
         run("vmmsim", "--plant", "integrator.fmu", *PLANT_RUN, "--plot", "p.svg", "--plot-vars",
             "plant.y,setpoint", stdout=matches(summary(5) + re.escape("plot: p.svg\n"))),
         run("vmmsim", "--plant", "integrator.fmu", *PLANT_RUN, "--plot", "q.svg", "--plot-vars",
             "plant.u", code=2, stdout=b"vmmsim: --plot-vars: the program has no variable "
             b"plant.u\nRun 'vmmsim --help' for the usage.\n"),
         run("vmmsim", *PLANT_RUN[2:], "--plot", "q.svg", "--plot-vars", "plant.y", code=2,
             stdout=b"vmmsim: --plot-vars: the program has no variable plant.y\n"
                    b"Run 'vmmsim --help' for the usage.\n"),
         run("vmmsim", "--plant", "integrator.fmu", *PLANT_RUN, "--trace", "-", "--hex",
             "plant.y", code=2, stdout=b"vmmsim: --hex: the program has no variable plant.y\n"
                                       b"Run 'vmmsim --help' for the usage.\n"),
         given=dict(COUNTER, **unit("integrator"), **{"c.csv": LOOP}),
         after={"p.svg": ANY}),
    case("--plant: fmi2Error at the fifth step ends the run at its cycle with the unit's message",
         run("vmmsim", "--plant", "error5.fmu", *PLANT_RUN[:2], "--cycles", "9", *PLANT_RUN[4:],
             code=1, stdout=matches(
                 re.escape("error5.fmu: error: cycle 4: fmi2DoStep returned fmi2Error: the shaft "
                           "broke at t = 0.004\n") + summary(5)),
             stderr=b"vmmsim: plant error5 [logStatusError]: the shaft broke at t = 0.004\n"),
         given=dict(COUNTER, **unit("error5"), **{"c.csv": LOOP})),
    case("--plant: a unit's messages go to stderr, prefixed",
         run("vmmsim", "--plant", "logging.fmu", *PLANT_RUN[:2], "--cycles", "2", *PLANT_RUN[4:],
             stdout=matches(summary(2)),
             stderr=b"vmmsim: plant logging [logAll]: step 1 to 0.001\n"
                    b"vmmsim: plant logging [logAll]: step 2 to 0.002\n"),
         given=dict(COUNTER, **unit("logging"), **{"c.csv": LOOP})),
    plant_refused("parent", "the unit's entry '../x' would be unpacked outside its directory, "
                  "and the unit is refused"),
    plant_refused("link", "the unit's entry 'binaries' is a link or a special file, which a unit "
                  "must not hold"),
    plant_refused("nobinary", "the unit has no library for this host "
                  "(binaries/linux64/passthrough.so)"),
    plant_refused("lacking", "the unit's library lacks fmi2DoStep, which a Co-Simulation unit "
                  "must export"),
    plant_refused("notxml", "the unit's modelDescription.xml is not XML: line 2: unclosed token"),
    plant_refused("sharedref", "the unit's variable 'z' has the valueReference of another "
                  "variable of its type"),
    plant_refused("nocosim", "the unit has no CoSimulation element: it is not a Co-Simulation "
                  "unit"),
    plant_refused("huge", "the unit's entry 'resources/huge.bin' unpacks to more than 256 MiB "
                  "and is refused"),
    plant_refused("fixedstep", "the cycle time 0.001 s is not the unit's step size 0.01 s, and "
                  "the unit cannot take another (canHandleVariableCommunicationStepSize); give "
                  "--cycle-time 0.01"),
    connect_refused(b"from,to\n", "1:1: error: the first line must be the header "
                    "from,to,gain,offset and, if wanted, saturate"),
    connect_refused(b"from,to,gain,offset\nsteps,r\n", "2:1: error: a row has from, to, gain, "
                    "offset and, if its header has it, saturate"),
    connect_refused(b"from,to,gain,offset\nsteps,torque,1,0\n", "2:7: error: neither the "
                    "program nor the unit has a variable 'torque'"),
    connect_refused(b"from,to,gain,offset\nsteps,r2,1,0\n", "2:7: error: the unit's variable "
                    "'r2' is not an input: the program cannot set it"),
    connect_refused(b"from,to,gain,offset\nr,setpoint,1,0\n", "2:1: error: the unit's variable "
                    "'r' is not an output: the program cannot read it"),
    connect_refused(b"from,to,gain,offset\nr2,steps,1,0\n", "2:4: error: 'steps' is an output "
                    "of the program: the unit can set only its inputs and in-/outputs"),
    connect_refused(b"from,to,gain,offset\nsteps,b,1,0\n", "2:1: error: 'steps' is not a "
                    "Boolean and cannot set the Boolean 'b'"),
    connect_refused(b"from,to,gain,offset\nr,i,1,0\n", "2:3: error: a row connects the "
                    "program with the unit: one of from and to is the program's variable"),
    connect_refused(b"from,to,gain,offset\nsteps,setpoint,1,0\n", "2:7: error: a row connects "
                    "the program with the unit: one of from and to is the unit's variable"),
    connect_refused(b"from,to,gain,offset\nr2,setpoint,1,0\ni2,setpoint,1,0\n", "3:4: error: "
                    "'setpoint' is set by the row of line 2 already"),
    connect_refused(b"from,to,gain,offset\nsteps,r,x,0\n", "2:9: error: the gain 'x' is not "
                    "a number"),
    connect_refused(b"from,to,gain,offset\nsteps,r,1,nan\n", "2:11: error: the offset 'nan' is "
                    "not a number"),
    connect_refused(b"from,to,gain,offset,saturate\nr2,setpoint,1,0,maybe\n", "2:17: error: the "
                    "saturate cell 'maybe' is neither yes, no nor empty"),
    case("--connect: a value past the input's range ends the run at its cycle, or saturates",
         run("vmmsim", "--plant", "integrator.fmu", "--connect", "c.csv", "--cycles", "3",
             "--trace", "t.csv", "counter.elf", "counter.usr", code=1, stdout=matches(
                 re.escape("c.csv:3: error: cycle 1: In.setpoint would be 50000, outside "
                           "-32768..32767; saturate it with yes in the row's saturate column\n")
                 + summary(1))),
         run("vmmsim", "--plant", "integrator.fmu", "--connect", "d.csv", "--cycles", "3",
             "--trace", "u.csv", "counter.elf", "counter.usr", stdout=matches(summary(3))),
         given=dict(COUNTER, **unit("integrator"), **{
             "c.csv": b"from,to,gain,offset\nsteps,u,1,0\ny,setpoint,50000000,0\n",
             "d.csv": b"from,to,gain,offset,saturate\nsteps,u,1,0\ny,setpoint,50000000,0,yes\n"}),
         after={"t.csv": LOOP_HEADER + b"0,0,0,0,0,1,0,0,0,0,0.001\n",
                "u.csv": LOOP_HEADER + b"0,0,0,0,0,1,0,0,0,0,0.001\n"
                         b"1,32767,0,0,0,2,0,0,0,0,0.003\n2,32767,0,0,0,3,0,0,0,0,0.006\n"}),
    # A good run: stimulus, expectations that hold, the trace; the same again gives the same trace.
    case("good run: trace and checks, twice the same",
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "--cycles", "4",
             "--trace", "t.csv", "counter.elf", "counter.usr",
             stdout=matches(summary(4, checks="7 held"))),
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "--trace", "u.csv",
             "counter.elf", "counter.usr", stdout=matches(summary(4, checks="7 held"))),
         given=dict(COUNTER, **{"s.csv": STIMULUS, "e.csv": EXPECT}),
         after={"t.csv": TRACE, "u.csv": TRACE}),
    case("the default is one cycle; --every traces multiples of N",
         run("vmmsim", "counter.elf", "counter.usr", stdout=matches(summary(1))),
         run("vmmsim", "--stimulus", "s.csv", "--cycles", "4", "--every", "2", "--trace", "t.csv",
             "counter.elf", "counter.usr", stdout=matches(summary(4))),
         given=dict(COUNTER, **{"s.csv": STIMULUS}),
         after={"t.csv": b"".join(TRACE.splitlines(True)[i] for i in (0, 1, 3))}),
    case("--trace -: the trace alone on stdout, the summary on stderr",
         run("vmmsim", "--stimulus", "s.csv", "--cycles", "4", "--trace", "-", "counter.elf",
             "counter.usr", stdout=TRACE, stderr=matches(summary(4))),
         given=dict(COUNTER, **{"s.csv": STIMULUS})),
    case("--trace: a longer file there is emptied first; one that cannot be created ends the run",
         run("vmmsim", "--stimulus", "s.csv", "--cycles", "4", "--trace", "t.csv", "counter.elf",
             "counter.usr", stdout=matches(summary(4))),
         run("vmmsim", "--trace", "none/t.csv", "counter.elf", "counter.usr", code=1,
             stdout=b"none/t.csv: error: the file cannot be created\n"),
         given=dict(COUNTER, **{"s.csv": STIMULUS, "t.csv": b"x" * 4096}),
         after={"t.csv": TRACE}),
    case("every mismatch printed, the run goes on, exit 1",
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "counter.elf", "counter.usr",
             stdout=matches(re.escape(
                 "e.csv:2:7: error: cycle 1: steps is 2, expected 7\n"
                 "e.csv:2:9: error: cycle 1: total is 4, expected 0..3\n")
                 + summary(4, checks="5 held, 2 failed")), code=1),
         given=dict(COUNTER, **{"s.csv": STIMULUS, "e.csv": WRONG})),
    case("an expectation beyond the run is an error before it",
         run("vmmsim", "--expect", "e.csv", "--cycles", "3", "counter.elf", "counter.usr",
             stdout=b"e.csv:3:1: error: cycle 3 is not reached: the run ends after cycle 2 "
                    b"(--cycles 3)\n", code=1),
         given=dict(COUNTER, **{"e.csv": EXPECT})),
    case("--format json: summary, mismatches and fault in one document",
         run("vmmsim", "--format", "json", "--stimulus", "s.csv", "--expect", "e.csv",
             "counter.elf", "counter.usr", code=1,
             stdout=Check(lambda output: json_problem(output))),
         given=dict(COUNTER, **{"s.csv": STIMULUS, "e.csv": WRONG})),
    case("the version stamp is not compared",
         run("vmmsim", "counter.elf", "x.usr", stdout=matches(summary(1))),
         given={"counter.elf": ELF, "x.usr": patched(IMAGE, 5, b"\x07")}),

    # Starting values from the description's DefaultValues, with node-ID 5: setpoint -20, gain
    # 5 + 2, bias 127, total 8; so level = -20 * 7 + 127, total 8 + 7, InOut.level -13 / 2.
    case("--eds: inputs and in-/outputs start from the DefaultValues",
         run("vmmsim", "--eds", "counter.eds", "--node-id", "5", "--trace", "t.csv",
             "counter.elf", "counter.usr",
             stdout=matches(re.escape(
                 "counter.eds:%d: note: 0x2100:03 (In.stamp) has no DefaultValue: it starts "
                 "from 0\n" % eds_line("[2100sub3]") + NOT_DESCRIBED) + summary(1))),
         given=dict(COUNTER, **{"counter.eds": EDS}),
         after={"t.csv": TRACE.splitlines(True)[0] + b"0,-20,7,0,-13,1,0,127,15,-6\n"}),
    case("--eds: no note of a missing DefaultValue when the stimulus sets the variable in cycle 0",
         run("vmmsim", "--eds", "counter.eds", "--stimulus", "zero.csv", "counter.elf",
             "counter.usr", stdout=matches(re.escape(NOT_DESCRIBED) + summary(1))),
         run("vmmsim", "--eds", "counter.eds", "--stimulus", "one.csv", "counter.elf",
             "counter.usr", stdout=matches(re.escape(
                 "counter.eds:%d: note: 0x2100:03 (In.stamp) has no DefaultValue: it starts "
                 "from 0\n" % eds_line("[2100sub3]") + NOT_DESCRIBED) + summary(2))),
         given=dict(COUNTER, **{"counter.eds": EDS, "zero.csv": b"cycle,stamp,gain\n0,9,\n",
                                "one.csv": b"cycle,stamp\n1,9\n"})),
    # Node-ID 5: setpoint -16, gain 5 + 0x80, stamp 0x600 + 5, bias 5, and total the REAL32 5.2
    # as its bit pattern 0x40A66666; so level = -16 * 133 + 5, total 1084647014 + 133.
    case("--eds: $NODEID on either side of a + or alone, a signed hex value, a REAL32",
         run("vmmsim", "--eds", "forms.eds", "--node-id", "5", "--trace", "t.csv", "counter.elf",
             "counter.usr", stdout=matches(re.escape(NOT_DESCRIBED.replace("counter.eds",
                                                                           "forms.eds"))
                                           + summary(1))),
         given=dict(COUNTER, **{"forms.eds": EDS_FORMS}),
         after={"t.csv": TRACE.splitlines(True)[0]
                + b"0,-16,133,1541,-2123,1,-4623,5,1084647147,-1061\n"}),
    case("--eds --format json: a DefaultValue that is no number, its bytes escaped",
         run("vmmsim", "--format", "json", "--eds", "counter.eds", "counter.elf", "counter.usr",
             code=1, stdout=(b'{\n  "error": "counter.eds:%d: error: DefaultValue \\\\xE9 + '
                             b'\\\\xFF of 0x2100:02 (In.gain) is not a number",\n'
                             b'  "schemaVersion": 1\n}\n' % eds_line("DefaultValue=$nodeid+2"))),
         given=dict(COUNTER, **{"counter.eds": EDS.replace(b"$nodeid+2", b"\xE9 + \xFF")})),
    case("--eds: a DefaultValue that does not fit is an error at its line",
         run("vmmsim", "--eds", "counter.eds", "--node-id", "127", "counter.elf", "counter.usr",
             code=1, stdout=("counter.eds:%d: error: DefaultValue $NODEID+0x81 of 0x2100:02 "
                             "(In.gain) does not fit the variable's type (0..255)\n"
                             % eds_line("DefaultValue=$nodeid+2")).encode()),
         given=dict(COUNTER, **{"counter.eds": EDS.replace(b"$nodeid+2", b"$NODEID+0x81")})),
    usage("a node-ID out of range", ["--node-id", "128", "counter.elf", "counter.usr"],
          "--node-id: Value 128 not in range 1 to 127"),

    # The filter bank: the ring fills, wraps and follows new inputs, as worked out above.
    case("filter: 16 banks of 64 taps over changing inputs",
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "--cycles", "200", "--every",
             "3", "--trace", "t.csv", "filter.elf", "filter.usr",
             stdout=matches(summary(200, checks="2 held"))),
         given=dict(FILTER, **{"s.csv": FILTER_STIMULUS, "e.csv": FILTER_EXPECT}),
         after={"t.csv": filter_trace(FILTER_INPUTS, 200, 3)}),

    # Each fault kind, at the user's line, with the trace so far kept.
    case("fault: a null pointer write lands in code",
         run("vmmsim", "--stimulus", "s.csv", "--trace", "t.csv", "faults.elf", "faults.usr",
             code=1, stdout=fault_at("write", 2, re.escape("write to 0x0, into code or constant data"),
                                     "(anonymous namespace)::storeAt(unsigned long, unsigned long)",
                                     calls=STORE_AT_CALLS, then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(1, 0)}),
         after={"t.csv": b"cycle,mode,address,depth,result,calls\n0,0,0,0,0,1\n1,0,0,0,0,2\n"}),
    case("fault: a write outside the program's memory",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("write", 2, re.escape("write to 0x40000000, outside the program's memory"),
                             "(anonymous namespace)::storeAt(unsigned long, unsigned long)",
                             calls=STORE_AT_CALLS, then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(1, OUTSIDE)})),
    case("fault: a read outside the program's memory",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("read", 2, re.escape("read from 0x40000000, outside the program's memory"),
                             "main", then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(2, OUTSIDE)})),
    case("fault: a call through a null function pointer",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("call", 2, re.escape(
                 "branch to 0x0 without the Thumb bit (a null or corrupted function pointer)"),
                 then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(3, 0)})),
    case("fault: a jump outside the program's memory",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("call", 2, re.escape(
                 "jump to 0x40000000, outside the program's memory"), then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(3, OUTSIDE + 1)})),
    case("fault: deep recursion overflows the stack, named with its size",
         run("vmmsim", "--stimulus", "s.csv", "--stack", "1024", "faults.elf", "faults.usr",
             code=1, stdout=fault_at(
                 "recursion", 0,
                 r"stack overflow: the 1024-byte stack is exhausted \(SP 0x1fff[0-9a-f]{4}, "
                 r"access at 0x1fff[0-9a-f]{4}\); give more with --stack",
                 DESCEND, then=summary(0, stack=1024),
                 notes=(r"  the stack holds (\d+) calls; the deepest recursion is %s, (\d+) calls "
                        r"deep, called from main at %s\n" % (
                            re.escape(DESCEND),
                            re.escape("%s:%d" % (FAULTS_SOURCE, line_with("descend(In.depth)"))))
                        + re.escape("  hint: the recursion in %s does not end\n" % DESCEND)),
                 calls=[(DESCEND, "recursion")]
                 + [(DESCEND, line_with("descend(depth - 1)"))] * 15, more=r"\d+")),
         given=dict(FAULTS, **{"s.csv": choose(4, 0, 100000, cycle=0)})),
    case("fault: a call chain too deep for the stack, which more stack lets end",
         run("vmmsim", "--stimulus", "s.csv", "--stack", "1024", "faults.elf", "faults.usr",
             code=1, stdout=fault_at(
                 "chain", 0,
                 r"stack overflow: the 1024-byte stack is exhausted \(SP 0x1fff[0-9a-f]{4}, "
                 r"access at 0x1fff[0-9a-f]{4}\); give more with --stack",
                 chain(CHAIN_REACHED), then=summary(0, stack=1024),
                 notes=r"  the stack holds (\d+) calls\n" + re.escape(
                     "  hint: the call chain is simply deep: give the program more stack with "
                     "--stack\n"),
                 calls=[(chain(CHAIN_REACHED), "chain")]
                 + [(chain(level), line_with("chain<Level - 1>(value + 1)"))
                    for level in range(CHAIN_REACHED + 1, CHAIN_REACHED + 16)],
                 more=str(CHAIN_LEVELS - CHAIN_REACHED - 15 + 1))),
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr",
             stdout=matches(summary(1))),
         given=dict(FAULTS, **{"s.csv": choose(17, cycle=0)})),
    case("fault: a read past the end of an array, named by the array",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("history", 0, r"read from 0x(?P<access>[0-9a-f]+), outside the program's memory",
                             "main", then=summary(0),
                             notes=r"  0x(?P=access) is 16 bytes past the end of history \(1024 bytes at "
                                   r"0x[0-9a-f]+\)\n")),
         given=dict(FAULTS, **{"s.csv": choose(18, 256 + 4, cycle=0)})),
    case("fault: a breakpoint",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("bkpt", 2, re.escape("breakpoint (bkpt)"), "main", then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(5)})),
    case("fault: a supervisor call, at the svc itself",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("svc", 2, re.escape("supervisor call (svc)"), "main",
                             then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(6)})),
    case("fault: an undefined instruction",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("udf", 2, re.escape("undefined instruction"), "main",
                             then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(7)})),
    case("fault: an endless loop exhausts the budget",
         run("vmmsim", "--stimulus", "s.csv", "--budget", "5000", "faults.elf", "faults.usr",
             code=1, stdout=fault_at("loop", 2, re.escape(
                 "the entry function did not return within 5000 instructions"), "main",
                 then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(8)})),
    # The loop's lines after the place, when it runs over several; within the budget's last
    # instructions, and from the cycle's start when the budget is shorter than them.
    *[case("fault: the budget runs out in a loop over several lines (budget %d)" % budget,
           run("vmmsim", "--stimulus", "s.csv", "--budget", str(budget), "faults.elf",
               "faults.usr", code=1,
               stdout=budget_in_loop("loop over lines", "loop end", 2, budget,
                                     then=summary(2))),
           given=dict(FAULTS, **{"s.csv": choose(16, 0, 3)}))
      for budget in (5000, 1000000)],
    case("fault: in library code, at the user's call",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("library", 2, re.escape("write to 0x0, into code or constant data"),
                             "memset", caller="main", then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(9, 0, 8)})),

    # Instructions that the core faults on or that stall it, at their line; the hints that do
    # nothing on the core do nothing here.
    case("fault: wfi waits for an interrupt",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("wfi", 2, re.escape(
                 "wfi waits for an interrupt; a VMM program must return from its entry function"),
                 "main", then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(10)})),
    case("fault: wfe waits for an event",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("wfe", 2, re.escape(
                 "wfe waits for an event; a VMM program must return from its entry function"),
                 "main", then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(11)})),
    case("yield, sev and nop go on",
         run("vmmsim", "--stimulus", "s.csv", "--trace", "t.csv", "faults.elf", "faults.usr",
             stdout=matches(summary(3))),
         given=dict(FAULTS, **{"s.csv": choose(12)}),
         after={"t.csv": b"cycle,mode,address,depth,result,calls\n0,0,0,0,0,1\n1,0,0,0,0,2\n"
                         b"2,12,0,0,12,3\n"}),
    case("fault: ldrd at an address that is not a multiple of 4; at one that is, it reads",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("ldrd", 2, re.escape(
                 "ldrd, strd, ldm or stm at 0x6, which is not a multiple of 4: the Cortex-M4 "
                 "faults on it"), "main", then=summary(2))),
         run("vmmsim", "--stimulus", "a.csv", "faults.elf", "faults.usr",
             stdout=matches(summary(3))),
         given=dict(FAULTS, **{"s.csv": choose(13, 6), "a.csv": choose(13, 8)})),
    case("fault: a floating-point instruction, even as raw bytes",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("vadd", 2, re.escape(
                 "floating-point or coprocessor instruction, which the controller's Cortex-M4 "
                 "without floating-point unit cannot run"), "main", then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(14)})),
    case("fault: an exception return, at the branch",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("bx", 2, re.escape(
                 "branch to 0xfffffff9, an exception return: a VMM program runs in no exception "
                 "handler and returns from its entry function with bx lr"), "main",
                 then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(15, 0xFFFFFFF9)})),
    case("fault: a jump beside the return address, at the branch",
         run("vmmsim", "--stimulus", "s.csv", "faults.elf", "faults.usr", code=1,
             stdout=fault_at("bx", 2, re.escape(
                 "jump to 0x30000004, beside the address the entry function returns to "
                 "(0x30000000): a corrupted return address or function pointer"), "main",
                 then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(15, 0x30000005)})),

    # Constants that a linker script of the program's own places after the writable data.
    case("constants after the data: the data is written, the constants are not",
         run("vmmsim", "--stimulus", "s.csv", "--cycles", "3", "--trace", "t.csv",
             "late_constants.elf", "late_constants.usr", stdout=matches(summary(3))),
         run("vmmsim", "--stimulus", "w.csv", "late_constants.elf", "late_constants.usr", code=1,
             stdout=fault_at("constant", 1, r"write to 0x[0-9a-f]+, into code or constant data",
                             "main", then=summary(1), name="late_constants")),
         given=dict(LATE, **{"s.csv": b"cycle,index\n0,2\n",
                             "w.csv": b"cycle,index,spoil\n0,1,0\n1,,1\n"}),
         after={"t.csv": LATE_TRACE}),

    # lamp.cpp's main and extra.cpp, whose unused function the link drops: that unit's line
    # table and address range also start at 0, over main.
    case("fault: at the user's line when another source lost a function to the link",
         run("vmmsim", "lamp.elf", "lamp.usr", code=1,
             stdout=fault_at("null history", 0,
                             re.escape("write to 0x0, into code or constant data"), "main",
                             then=summary(0), name="lamp")),
         given=program("lamp")),

    case("--format json: the fault at the user's line",
         run("vmmsim", "--format", "json", "--stimulus", "s.csv", "faults.elf", "faults.usr",
             code=1, stdout=Check(lambda output: json_fault_problem(output))),
         given=dict(FAULTS, **{"s.csv": choose(1, 0)})),

    # The plot: gnuplot's SVG, the file's name in the summary.
    case("--plot: chosen variables drawn, the file named in the summary",
         run("vmmsim", "--stimulus", "s.csv", "--cycles", "4", "--plot", "p.svg", "--plot-vars",
             "Out.level,0x2101:2", "counter.elf", "counter.usr",
             stdout=matches(summary(4) + re.escape("plot: p.svg\n"))),
         given=dict(COUNTER, **{"s.csv": STIMULUS}),
         after={"p.svg": ANY}),
    usage("--plot-vars: an unknown name", ["--plot", "p.svg", "--plot-vars", "speed",
                                          "counter.elf", "counter.usr"],
          "--plot-vars: the program has no variable speed"),
    case("usage: --plot-vars: an ambiguous name",
         run("vmmsim", "--plot", "p.svg", "--plot-vars", "level", "counter.elf", "counter.usr",
             code=2, stdout=matches(r"vmmsim: --plot-vars: level is ambiguous: name it as one of "
                                    r"[^\n]*Out\.level[^\n]*InOut\.level[^\n]*\n"
                                    r"Run 'vmmsim --help' for the usage\.\n")),
         given=COUNTER),

    case("--plot: a directory, or a missing directory, is refused before the run",
         run("vmmsim", "--plot", "d", "counter.elf", "counter.usr", code=1,
             stdout=b"d: error: the file cannot be created: it is a directory\n"),
         run("vmmsim", "--plot", "none/p.svg", "counter.elf", "counter.usr", code=1,
             stdout=b"none/p.svg: error: the file cannot be created: its directory does not "
                    b"exist\n"),
         given=dict(COUNTER, **{"d/x": b""})),
    # Stand-ins for gnuplot: one that notes its arguments (-d: no init file of the user's can
    # move the output), one that never ends.
    case("--plot: gnuplot reads no init file, and one that does not end is stopped",
         run("vmmsim", "--plot", "p.svg", "counter.elf", "counter.usr", path_first="bin",
             stdout=matches(summary(1) + re.escape("plot: p.svg\n"))),
         run("vmmsim", "--plot", "q.svg", "--plot-timeout", "1", "counter.elf", "counter.usr",
             path_first="slow", code=1, stdout=matches(re.escape(
                 "q.svg: error: cannot draw the plot: gnuplot did not end within 1 s and was "
                 "stopped (--plot-timeout)\n") + summary(1))),
         given=dict(COUNTER, **{
             "bin/gnuplot": Executable(b'#!/bin/sh\necho "$@" > arguments\ncat > /dev/null\n'
                                       b'echo "<svg></svg>"\n'),
             "slow/gnuplot": Executable(b"#!/bin/sh\nexec sleep 60\n")}),
         after={"arguments": b"-d\n", "p.svg": b"<svg></svg>\n"}),
    usage("--plot to standard output", ["--plot", "-", "counter.elf", "counter.usr"],
          "--plot needs a file name: the plot does not go to standard output"),
    usage("--plot-vars without --plot", ["--plot-vars", "steps", "counter.elf", "counter.usr"],
          "--plot-vars needs --plot"),
    usage("--plot-timeout without --plot", ["--plot-timeout", "5", "counter.elf", "counter.usr"],
          "--plot-timeout needs --plot"),
    usage("the plot over the trace", ["--plot", "t.csv", "--trace", "./t.csv", "counter.elf",
                                      "counter.usr"],
          "--plot t.csv is the trace's file ./t.csv: one would overwrite the other"),

    # Hex: the trace's chosen columns as bit patterns of their width, and a value beside an
    # expectation written in hex.
    case("--hex: traced columns in hex; a hex expectation shows the value in hex too",
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "--trace", "t.csv", "--hex",
             "stamp,Out.level,steps", "counter.elf", "counter.usr", code=1,
             stdout=matches(re.escape("e.csv:3:8: error: cycle 3: steps is 4 (0x4), expected 0x5\n")
                            + summary(4, checks="6 held, 1 failed"))),
         given=dict(COUNTER, **{"s.csv": STIMULUS,
                                "e.csv": EXPECT.replace(b"3,-605,0x4", b"3,-605,0x5")}),
         after={"t.csv": b"cycle,setpoint,gain,stamp,Out.level,steps,scaled,bias,total,InOut.level\n"
                         b"0,100,2,0x10,0xc3,0x1,-48,-5,2,97\n"
                         b"1,100,2,0x10,0xc3,0x2,-48,-5,4,97\n"
                         b"2,-300,2,0xffffffffffffffff,0xfffffda3,0x3,3,-5,6,-302\n"
                         b"3,-300,2,0xffffffffffffffff,0xfffffda3,0x4,3,-5,8,-302\n"}),
    usage("--hex without --trace", ["--hex", "steps", "counter.elf", "counter.usr"],
          "--hex needs --trace"),

    # The count that the files set is bounded as --cycles is; a row past it is an error at its
    # line, before any cycle runs (a trace of 2^63 rows would fill the disk).
    case("a row past the longest run",
         run("vmmsim", "--stimulus", "s.csv", "counter.elf", "counter.usr", code=1,
             stdout=b"s.csv:3:1: error: cycle 18446744073709551615 is past the longest run, "
                    b"9223372036854775807 cycles (--cycles)\n"),
         run("vmmsim", "--expect", "e.csv", "--trace", "t.csv", "counter.elf", "counter.usr",
             code=1, stdout=b"e.csv:2:1: error: cycle 9223372036854775807 is past the longest "
                            b"run, 9223372036854775807 cycles (--cycles)\n"),
         given=dict(COUNTER, **{"s.csv": b"cycle,gain\n0,1\n18446744073709551615,2\n",
                                "e.csv": b"cycle,steps\n9223372036854775807,1\n"})),

    # Standard output that cannot be written: the run fails, and says so where it can.
    case("lost standard output: exit 2 with a message on stderr",
         run("vmmsim", "counter.elf", "counter.usr", output_to="/dev/full", code=2,
             stderr=b"vmmsim: error: standard output cannot be written; the summary is lost\n"),
         run("vmmsim", "--format", "json", "counter.elf", "counter.usr", output_to="/dev/full",
             code=2,
             stderr=b"vmmsim: error: standard output cannot be written; the summary is lost\n"),
         given=COUNTER),

    # Watched variables: the controller's integral, state, function static, flag and array,
    # traced after the mapped ones, forced by the stimulus and checked by the expectations.
    case("--watch: a controller's inner values traced, forced and checked",
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "--cycles", "7", "--watch",
             WATCH, "--trace", "t.csv", "controller.elf", "controller.usr",
             stdout=matches(summary(7, checks="15 held"))),
         given=dict(CONTROLLER, **{"s.csv": WATCH_STIMULUS, "e.csv": WATCH_EXPECT}),
         after={"t.csv": WATCH_TRACE}),
    case("--watch: a watched value that differs is shown as the trace shows it",
         run("vmmsim", "--stimulus", "s.csv", "--expect", "e.csv", "controller.elf",
             "controller.usr", code=1, stdout=matches(re.escape(
                 "e.csv:2:3: error: cycle 4: ctl::mode is Run, expected Ramp\n"
                 "e.csv:2:8: error: cycle 4: ctl::pi.integral is 90, expected 100\n")
                 + summary(6, checks="0 held, 2 failed"))),
         given=dict(CONTROLLER, **{"s.csv": WATCH_STIMULUS, "e.csv": WATCH_WRONG})),
    case("--watch: a pointer in hex, --plot-vars and --hex on watched names",
         run("vmmsim", "--cycles", "3", "--watch", "ctl::newest,ctl::filter.state.count",
             "--trace", "t.csv", "--hex", "ctl::filter.state.count", "--plot", "p.svg",
             "--plot-vars", "ctl::filter.state.count", "controller.elf", "controller.usr",
             path_first="bin", stdout=matches(summary(3) + re.escape("plot: p.svg\n"))),
         given=dict(CONTROLLER, **{"bin/gnuplot": Executable(
             b"#!/bin/sh\ncat > /dev/null\necho '<svg></svg>'\n")}),
         after={"p.svg": ANY, "t.csv": (
             "cycle,setpoint,speed,enable,targetTorque,phase,ctl::newest,ctl::filter.state.count\n"
             + "".join("%d,0,0,0,0,10,0x%x,0x%d\n" % (cycle, symbol("_ZN3ctl6filterE") + 4
                                                      + 2 * cycle, cycle + 1)
                       for cycle in range(3))).encode()}),
    watch_refused("an ambiguous name lists the candidates with file and line", "ticks",
                  "'ticks' names more than one variable; write one of: ticks@controller.cpp "
                  "(%s:%d), ticks@controller_extra.cpp (%s:%d)"
                  % (CONTROLLER_SOURCE, declared(CONTROLLER_SOURCE, "U32 ticks;"),
                     CONTROLLER_EXTRA, declared(CONTROLLER_EXTRA, "U32 ticks;"))),
    watch_refused("a local", "err", "'err' is a local of main; it exists only during a cycle"),
    watch_refused("an inlined function's parameter", "clamp::limit",
                  "'clamp::limit' is a local of clamp; it exists only during a cycle"),
    watch_refused("a bit field", "ctl::flags.saturated",
                  "'ctl::flags.saturated' is a bit field, which cannot be watched yet"),
    watch_refused("a structure", "ctl::filter.state",
                  "'ctl::filter.state' is a structure: name one of its members, as "
                  "ctl::filter.state.count"),
    watch_refused("a member it does not have", "ctl::pi.gain",
                  "'ctl::pi' has no member 'gain'; its members: kp, ki, integral, limit"),
    watch_refused("an element past the end", "ctl::filter.history[8]",
                  "'ctl::filter.history' has 8 elements: [8] is past its end"),
    watch_refused("an element of a scalar", "ctl::mode[0]",
                  "'ctl::mode' is not an array, so it has no element [0]"),
    watch_refused("a namespace left out", "pi.integral",
                  "the program has no variable 'pi'; did you mean ctl::pi?"),
    watch_refused("a constant", "ctl::kPhases",
                  "'ctl::kPhases' is a constant whose value the compiler uses in place, with no "
                  "place in memory"),
    watch_refused("not a name", "ctl::pi..kp",
                  "'ctl::pi..kp' is not a variable's name: write it as C++ does, as "
                  "ctl::pi.integral or history[3]"),
    column_refused("a local", "output", 7,
                   "'output' is a local of main; it exists only during a cycle"),
    column_refused("a whole array", "ctl::filter.history", 7,
                   "'ctl::filter.history' is an array, and a column holds one value: name an "
                   "element, as ctl::filter.history[0]"),
    column_refused("a name nothing has", "speeed", 7,
                   "unknown name 'speeed'; the known ones: setpoint, speed, enable, targetTorque, "
                   "phase"),
    case("refused cell: a name that is no enumerator",
         run("vmmsim", "--stimulus", "s.csv", "controller.elf", "controller.usr", code=1,
             stdout=b"s.csv:2:3: error: 'Running' is neither a number nor an enumerator of "
                    b"ctl::mode (Idle, Ramp, Run, Fault)\n"),
         given=dict(CONTROLLER, **{"s.csv": b"cycle,ctl::mode\n0,Running\n"})),
    case("--list-variables: what can be watched, as text and as JSON",
         run("vmmsim", "--list-variables", "controller.elf", stdout=Check(
             lambda output: None if output == listing() else "%r is not %r" % (output, listing()))),
         run("vmmsim", "--list-variables", "--format", "json", "controller.elf",
             stdout=Check(listing_problem)),
         given=CONTROLLER),
    usage("--list-variables with an image",
          ["--list-variables", "controller.elf", "controller.usr"],
          "--list-variables reads the ELF file alone: give no IMAGE", given=CONTROLLER),
    usage("--list-variables with a run's option",
          ["--list-variables", "--watch", "ctl::mode", "controller.elf"],
          "--watch excludes --list-variables", given=CONTROLLER),

    # Programs and images that vmmsim refuses.
    case("refused: no debug information",
         run("vmmsim", "nodebug.elf", "nodebug.usr",
             stdout=b"nodebug.elf has no debug information: build it with -g\n", code=1),
         given=program("nodebug")),
    bad_program("the floating-point unit", built("hardfloat.elf"),
                "the program uses the floating-point unit, which the controller's Cortex-M4 does "
                "not have: build it with -mfloat-abi=soft"),
    bad_program("another core", built("cortexa.elf"),
                "the program is built for Tag_CPU_arch 10 profile 'A', not v6-M, v7-M or v7E-M: "
                "build it for the controller's Cortex-M4 (-mcpu=cortex-m4)"),
    case("refused: memory that reaches the stack's guard",
         run("vmmsim", "x.elf", "late_constants.usr", code=1,
             stdout=b"x.elf: error: section .bss at 0x1fffff00 reaches into the 65536 bytes below "
                    b"the stack at 0x20000000, where an access is a stack overflow: the program "
                    b"must end by 0x1fff0000\n"),
         given={"x.elf": moved_section(LATE["late_constants.elf"], ".bss", 0x1FFFFF00),
                "late_constants.usr": LATE["late_constants.usr"]}),
    bad_program("not an ELF file", b"int main() { return 0; }\n", "the file is not an ELF file"),
    bad_program("an empty file", b"", "the file is not an ELF file"),
    bad_program("truncated", ELF[:300], "the ELF file is truncated or damaged"),
    bad_program("not ARM", patched(ELF, 18, b"\x3e\x00"),
                "the ELF file is not for ARM (32-bit) but for machine 62"),
    bad_program("another entry point", patched(ELF, 24, b"\x09\x00\x00\x00"),
                "the entry point is 0x9, not 0x1: a cycle starts at address 0 in Thumb state, so "
                "the entry function must come first"),
    # counter.elf's In is setpoint (2 bytes), gain (1) and stamp (8) in .inputs, 11 bytes at
    # 0x60; .outputs follows at 0x6c.
    bad_program("a member past its structure's end", member_moved("counter.elf", "stamp", 4),
                "the debug information places In.stamp at 0x64, outside the program's memory"),
    bad_program("a member across into the next section", member_moved("counter.elf", "stamp", 8),
                "the debug information places In.stamp at 0x68, outside the program's memory"),
    bad_program("a member in the hole between two sections",
                member_moved("counter.elf", "gain", 11),
                "the debug information places In.gain at 0x6b, outside the program's memory"),
    bad_program("a member far beyond the memory", member_moved("counter.elf", "gain", 255),
                "the debug information places In.gain at 0x15f, outside the program's memory"),
    # Section 4 is .inoutputs, 7 bytes: no image of at most 64 MiB could hold bytes up there.
    bad_program("loadable bytes beyond what an image holds",
                section_moved(ELF, 4, 0x08000000),
                "the loadable bytes end at 0x8000007, too far for a packed image of at most "
                "64 MiB"),
    case("refused: a missing file",
         run("vmmsim", "missing.elf", "counter.usr",
             stdout=b"missing.elf: error: the file cannot be opened\n", code=1),
         given={"counter.usr": IMAGE}),
    bad_image("a program binary that differs", patched(IMAGE, 512 + 0x1a, b"\xff"),
              "the image's program binary differs from counter.elf at byte 0x1a"),
    bad_image("a program binary cut short", IMAGE[:-4],
              "the image's program binary is %d bytes, counter.elf's loadable bytes are %d"
              % (len(IMAGE) - 516, len(IMAGE) - 512)),
    bad_image("another program's image", FAULTS["faults.usr"],
              "the image's output count is 1, but Out in counter.elf has 3 members"),
    bad_image("an entry of another width", patched(IMAGE, 32, b"\x20"),
              "the image's entry 0 has width 32, but In.setpoint in counter.elf is 2 bytes"),
    bad_image("the wrong magic", patched(IMAGE, 0, b"XRPK"),
              "the file is not a packed image: its magic is not \"KRPX\""),
    bad_image("shorter than its header", IMAGE[:100], "the packed image is shorter than its header"),
    # The header's problems, as imginfo words them; counter.usr has 9 entries, so its fill runs
    # from offset 68.
    bad_image("a header size of 0xFFFFFFFF", patched(IMAGE, 8, b"\xff\xff\xff\xff"),
              "header size is 4294967295, not 512"),
    bad_image("reserved bytes that are not zero", patched(IMAGE, 26, b"\x01\x00\x02"),
              "reserved bytes are not zero: 2 of 8, the first at offset 26"),
    bad_image("fill that is not zero", patched(IMAGE, 300, b"\x55"),
              "fill bytes are not zero: 1 of 444, the first at offset 300"),

    # Bytes that are not UTF-8, from a file's name, a CSV cell or the debug information, reach
    # the JSON document as \xNN.
    case("--format json: an ELF file named in Latin-1",
         run("vmmsim", "--format", "json", "caf\udce9.elf", "counter.usr",
             stdout=json_fields({"program": "caf\\xE9.elf", "cycles": 1, "fault": None})),
         given={"caf\udce9.elf": ELF, "counter.usr": IMAGE}),
    case("--format json: a stimulus header cell in Latin-1",
         run("vmmsim", "--format", "json", "--stimulus", "s.csv", "counter.elf", "counter.usr",
             code=1, stdout=json_fields({"error": (
                 "s.csv:1:7: error: unknown name 'set\\xE9'; the known ones: setpoint, gain, "
                 "stamp, bias, total, InOut.level")})),
         given=dict(COUNTER, **{"s.csv": b"cycle,set\xe9\n0,1\n"})),
    case("--format json: a member's name damaged in the debug information",
         run("vmmsim", "--format", "json", "--stimulus", "s.csv", "x.elf", "counter.usr",
             code=1, stdout=json_fields({"error": (
                 "s.csv:1:7: error: unknown name 'gain'; the known ones: setpoint, g\\xE9in, "
                 "stamp, bias, total, InOut.level")})),
         given={"x.elf": ELF.replace(b"\0gain\0", b"\0g\xe9in\0"), "counter.usr": IMAGE,
                "s.csv": b"cycle,gain\n0,1\n"}),

    # Stimulus files the reader refuses arrive whole, before the first cycle.
    case("a stimulus of 100 MB on one line",
         run("vmmsim", "--stimulus", "s.csv", "counter.elf", "counter.usr", code=1,
             stdout=matches(r"s\.csv:1:\d+: error: [^\n]+\n")),
         given=dict(COUNTER, **{"s.csv": b"cycle,gain" + b"0" * (100 << 20) + b"\n"})),
    case("a stimulus with a NUL byte",
         run("vmmsim", "--stimulus", "s.csv", "counter.elf", "counter.usr", code=1,
             stdout=matches(r"s\.csv:2:\d+: error: [^\n]+\n")),
         given=dict(COUNTER, **{"s.csv": b"cycle,gain\n0,1\x002\n"})),
    case("an output as a stimulus column",
         run("vmmsim", "--stimulus", "s.csv", "counter.elf", "counter.usr", code=1,
             stdout=matches(r"s\.csv:1:7: error: [^\n]+\n")),
         given=dict(COUNTER, **{"s.csv": b"cycle,steps\n0,1\n"})),

    # --coverage: the lcov tracefile, worked out by hand from the sources.
    case("--coverage: the branches taken and not, the line never run",
         run("vmmsim", "--stimulus", "s.csv", "--cycles", "3", "--coverage", "c.info",
             "branches.elf", "branches.usr", stdout=matches(summary(3))),
         given=dict(BRANCHES, **{"s.csv": b"cycle,level\n0,150\n2,50\n"}),
         after={"c.info": BRANCHES_COVERAGE}),
    case("--coverage: the example's scenario on its Debug build, line by line",
         run("vmmsim", "--stimulus", "motor_stimulus.csv", "--expect", "motor_expect.csv",
             "--coverage", "c.info", "motor_debug.elf", "motor_debug.usr",
             stdout=matches(summary(13, checks="92 held"))),
         given=dict(MOTOR_DEBUG, **EXAMPLE_SCENARIO),
         after={"c.info": example_coverage()}),
    case("--coverage: written when a fault ends the run",
         run("vmmsim", "--stimulus", "s.csv", "--coverage", "c.info", "faults.elf", "faults.usr",
             code=1, stdout=fault_at("write", 2, re.escape("write to 0x0, into code or constant data"),
                                     "(anonymous namespace)::storeAt(unsigned long, unsigned long)",
                                     calls=STORE_AT_CALLS, then=summary(2))),
         given=dict(FAULTS, **{"s.csv": choose(1, 0)}),
         after={"c.info": ANY}),
    case("--coverage: into a directory that does not exist",
         run("vmmsim", "--coverage", "no/c.info", "branches.elf", "branches.usr", code=1,
             stdout=b"no/c.info: error: the file cannot be created: its directory does not "
                    b"exist\n"),
         given=BRANCHES),
    usage("--coverage on standard output", ["--coverage", "-", "counter.elf", "counter.usr"],
          "--coverage needs a file name: the tracefile does not go to standard output"),
    usage("--coverage in a debugged run", ["--coverage", "c.info", "--gdb", "0", "counter.elf",
                                           "counter.usr"],
          "--coverage excludes --gdb"),
    usage("--coverage over the program", ["--coverage", "counter.elf", "counter.elf",
                                          "counter.usr"],
          "--coverage counter.elf is the input counter.elf: it would be overwritten"),

    # Usage.
    case("--version", run("vmmsim", "--version", stdout=b"vmmsim 0.97\n")),
    case("--help", run("vmmsim", "--help", stdout=matches(r"(?s)Runs a VMM user program.*--stack.*"))),
    usage("a stack that is not a multiple of 8", ["--stack", "12", "counter.elf", "counter.usr"],
          "--stack must be a positive multiple of 8"),
    usage("json and the trace both on stdout",
          ["--format", "json", "--trace", "-", "counter.elf", "counter.usr"],
          "--format json and --trace - both want standard output"),
    usage("the trace over the program", ["--trace", "counter.elf", "counter.elf", "counter.usr"],
          "--trace counter.elf is the input counter.elf: it would be overwritten"),
    usage("the trace over the stimulus, by another name",
          ["--stimulus", "s.csv", "--trace", "./s.csv", "counter.elf", "counter.usr"],
          "--trace ./s.csv is the input s.csv: it would be overwritten",
          given=dict(COUNTER, **{"s.csv": STIMULUS})),
] + [
    usage("debugger: " + name, args + ["counter.elf", "counter.usr"], message)
    for name, args, message in (
        ("a port past 65535", ["--gdb", "65536"],
         "--gdb takes [HOST:]PORT, a port from 0 to 65535"),
        ("an empty host", ["--gdb", ":3333"], "--gdb takes [HOST:]PORT, a port from 0 to 65535"),
        ("--gdb-cycle alone", ["--gdb-cycle", "3"],
         "--gdb-cycle, --gdb-on-fault and --gdb-on-mismatch need --gdb"),
        ("--gdb-on-fault alone", ["--gdb-on-fault"],
         "--gdb-cycle, --gdb-on-fault and --gdb-on-mismatch need --gdb"),
        ("--gdb-on-mismatch without expectations", ["--gdb", "0", "--gdb-on-mismatch"],
         "--gdb-on-mismatch needs --expect"),
        ("--gdb-history alone", ["--gdb-history", "8"], "--gdb-history needs --gdb"))
] + [
    case("usage: no image",
         run("vmmsim", "counter.elf", code=2,
             stdout=matches(r"vmmsim: [^\n]*IMAGE[^\n]*\nRun 'vmmsim --help' for the usage\.\n")),
         given=COUNTER),
]


def listing():
    """The text listing of the controller's variables, worked out from its sources."""
    rows = [(name, kind, CONTROLLER_SOURCE, declared(CONTROLLER_SOURCE, text))
            for name, kind, text in [
                ("ctl::pi.kp", "S32", "Pi pi"), ("ctl::pi.ki", "S32", "Pi pi"),
                ("ctl::pi.integral", "S32", "Pi pi"), ("ctl::pi.limit", "S32", "Pi pi"),
                ("ctl::mode", "Mode", "Mode mode"),
                ("ctl::filter.state.count", "U16", "Filter filter"),
                ("ctl::filter.state.last", "S16", "Filter filter"),
                ("ctl::filter.history", "S16[8]", "Filter filter"),
                ("ctl::limited", "bool", "bool limited"),
                ("ctl::newest", "const S16*", "S16* newest"),
                ("ticks@controller.cpp", "U32", "U32 ticks"),
                ("main::runCycles", "U16", "U16 runCycles")]]
    rows.append(("ticks@controller_extra.cpp", "U32", CONTROLLER_EXTRA,
                 declared(CONTROLLER_EXTRA, "U32 ticks")))
    width = max(len(row[0]) for row in rows) + 2
    type_width = max(len(row[1]) for row in rows) + 2
    return "".join("%s%s%s:%d\n" % (name.ljust(width), kind.ljust(type_width), file, line)
                   for name, kind, file, line in rows).encode()


def json_problem(output):
    try:
        document = json.loads(output)
    except ValueError as error:
        return "not JSON: %s" % error
    wanted = {"schemaVersion": 1, "cycles": 4, "program": "counter.elf", "image": "counter.usr",
              "checks": {"held": 5, "failed": 2}, "fault": None}
    for key, value in wanted.items():
        if document.get(key) != value:
            return "%s is %r, not %r" % (key, document.get(key), value)
    mismatches = [(m["line"], m["column"], m["cycle"], m["variable"], m["value"], m["expected"])
                  for m in document["mismatches"]]
    if mismatches != [(2, 7, 1, "steps", "2", "7"), (2, 9, 1, "total", "4", "0..3")]:
        return "mismatches %r" % mismatches
    statistics = document["instructionsPerCycle"]
    if not (0 < statistics["min"] <= statistics["mean"] <= statistics["max"]):
        return "instructionsPerCycle %r" % statistics
    if document["stack"]["size"] != 8192 or not 0 < document["stack"]["used"] < 8192:
        return "stack %r" % document["stack"]
    return None


def json_fault_problem(output):
    try:
        document = json.loads(output)
    except ValueError as error:
        return "not JSON: %s" % error
    fault = document.get("fault") or {}
    wanted = {"cycle": 2, "kind": "writeToCode", "file": FAULTS_SOURCE, "line": marked("write"),
              "function": "(anonymous namespace)::storeAt(unsigned long, unsigned long)"}
    for key, value in wanted.items():
        if fault.get(key) != value:
            return "fault %s is %r, not %r" % (key, fault.get(key), value)
    if not fault.get("message", "").startswith("%s:%d: error: cycle 2: write to 0x0"
                                               % (FAULTS_SOURCE, marked("write"))):
        return "fault message %r" % fault.get("message")
    frames = [(frame.get("function"), frame.get("file"), frame.get("line"))
              for frame in fault.get("callStack", [])]
    wanted_frames = [(name, FAULTS_SOURCE, line) for name, line in
                     [(STORE_AT_CALLS[0][0], marked("write")), ("main", STORE_AT_CALLS[1][1])]]
    if frames != wanted_frames or fault.get("moreFrames") != 0:
        return "call stack %r, %r more" % (frames, fault.get("moreFrames"))
    registers = fault.get("registers", {})
    if sorted(registers) != sorted(REGISTER_NAMES) or registers["pc"] != fault.get("address"):
        return "registers %r" % registers
    if document.get("cycles") != 2 or document.get("checks") is not None:
        return "cycles %r, checks %r" % (document.get("cycles"), document.get("checks"))
    return None
