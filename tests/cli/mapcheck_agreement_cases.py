"""mapcheck agrees with bindscan, line by line: on the source of every generator case in
bindscan's table, mapcheck reports an error on exactly the lines where bindscan reports a fault
(the faults of bindscan's kinds; names and duplicates are mapcheck's own and come on top)."""

import json
import re

import bindscan_cases
from cli_runner import Check, case, run
from mapcheck_fixtures import WIDTHS, source_lines

BINDSCAN_KINDS = {"wrong-syntax", "undefined-type", "undefined-direction", "index-not-4-digits",
                  "subindex-out-of-range", "too-many-statements"}
_LIMIT = re.compile(rb"Error: maximum number of (input|output|inoutput)-parameters .*"
                    rb"Current count: (\d+);")
_DIRECTIONS = {b"input": b"input", b"Input": b"input", b"output": b"output",
               b"Output": b"output", b"inout": b"inoutput", b"Inout": b"inoutput",
               b"InOut": b"inoutput"}
_PATTERN = re.compile(rb"[ \t\n\v\f\r]*(Map|map)[ \t\n\v\f\r]+(.*)[ \t\n\v\f\r]+(.*)[ \t\n\v\f\r]+"
                      rb"(As|as)[ \t\n\v\f\r]+(.*)[ \t\n\v\f\r]+0x([0-9a-fA-F]*):([0-9]*)")
assert WIDTHS  # the same reading of the pattern as the other mapcheck tables


def faulty_lines(source, bindscan_output):
    """The lines bindscan names in its messages; a limit message names a count, whose line is
    where that direction's statements reach it."""
    lines = {int(n) for n in re.findall(rb"in line (\d+)", bindscan_output)}
    limits = {(m.group(1), int(m.group(2))) for m in _LIMIT.finditer(bindscan_output)}
    counts = {}
    for number, line in enumerate(source_lines(source), 1):
        match = _PATTERN.fullmatch(line.strip(b" \t\n\v\f\r"))
        direction = match and _DIRECTIONS.get(match.group(5))
        if direction:
            counts[direction] = counts.get(direction, 0) + 1
            if (direction, counts[direction]) in limits:
                lines.add(number)
    return lines


def judge(expected):
    def check(output):
        try:
            diagnostics = json.loads(output)["diagnostics"]
        except ValueError as error:
            return "no JSON document: %s" % error
        found = {d["line"] for d in diagnostics
                 if d["severity"] == "error" and d["code"] in BINDSCAN_KINDS}
        if found != expected:
            return "errors of bindscan's kinds on lines %s, bindscan's faults on lines %s" % (
                sorted(found), sorted(expected))
        return None
    return check


CASES = []
for c in bindscan_cases.CASES:
    source = c.given.get("prog.cpp")
    if (len(c.runs) != 1 or c.runs[0].args != ["bindscan", "env", "prog.cpp", "."] or
            not isinstance(source, bytes)):
        continue
    expected = faulty_lines(source, c.runs[0].stdout)
    # mapcheck's own errors (a name, a duplicate) also end a run with 1.
    own_errors = c.name == "two members of one name are both written"
    code = 1 if expected or own_errors else 0
    CASES.append(case("agrees with bindscan: " + c.name,
                      run("mapcheck", "--format", "json", "prog.cpp",
                          stdout=Check(judge(expected)), code=code),
                      given={"prog.cpp": source}))
