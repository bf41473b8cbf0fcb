"""What the mapcheck tables share: the expected diagnostics written once and rendered in each of
the three formats, statement records computed from the source by an independent reading of the
statement pattern, and the example drive's device description."""

import json
import os
import re

from cli_runner import case, run

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
with open(os.path.join(EXAMPLES, "drive.eds"), "rb") as f:
    DRIVE_EDS = f.read()
with open(os.path.join(EXAMPLES, "motor", "motor.cpp"), "rb") as f:
    MOTOR_CPP = f.read()


def section_line(eds, name):
    """The line of the section header [name] in a description: where the notes point."""
    for number, line in enumerate(eds.split(b"\n"), 1):
        if line.rstrip(b"\r") == b"[" + name.encode() + b"]":
            return number
    raise KeyError(name)


def note(file, line, column, message):
    return {"file": file, "line": line, "column": column, "message": message}


def diag(file, line, column, severity, code, message, *notes):
    return {"file": file, "line": line, "column": column, "severity": severity, "code": code,
            "message": message, "notes": list(notes)}


def left_out(file, code, count):
    """Findings of a code that were counted, not shown: a line after all diagnostics."""
    return {"file": file, "code": code, "count": count}


def _left_out_lines(left):
    return "".join("%s: note: %d more [%s] findings not shown\n" % (x["file"], x["count"], x["code"])
                   for x in left)


# The two text formats: how each writes a place (after the file: the line, the column, the end)
# and a diagnostic's line and its notes' lines after the place.
_TEXT_FORMATS = {
    "gcc": (":{line}", ":{column}", "", "{severity}: {message} [{code}]",
            "note: {message} [{code}]"),
    "msvc": ("({line}", ",{column}", ")", "{severity} {code}: {message}",
             "note {code}: {message}"),
}


def _text_listing(form, diags, left):
    line_form, column_form, end, diagnostic_form, note_form = _TEXT_FORMATS[form]

    def place(entry):
        text = entry["file"]
        if entry["line"]:
            text += line_form.format(**entry)
            if entry["column"]:
                text += column_form.format(**entry)
            text += end
        return text + ": "

    out = ""
    for d in diags:
        out += place(d) + diagnostic_form.format(**d) + "\n"
        for n in d["notes"]:
            out += place(n) + note_form.format(message=n["message"], code=d["code"]) + "\n"
    return (out + _left_out_lines(left)).encode()


def gcc(diags, left=()):
    return _text_listing("gcc", diags, left)


def msvc(diags, left=()):
    return _text_listing("msvc", diags, left)


def as_json(diags, statements, left=()):
    def place(entry):
        return {"file": entry["file"], "line": entry["line"] or None,
                "column": entry["column"] or None}

    document = {"diagnostics": [], "statements": statements}
    for d in diags:
        entry = place(d)
        entry.update({"severity": d["severity"], "code": d["code"], "message": d["message"],
                      "notes": [dict(place(n), message=n["message"]) for n in d["notes"]]})
        document["diagnostics"].append(entry)
    if left:
        document["notShown"] = list(left)
    document["errors"] = sum(1 for d in diags if d["severity"] == "error")
    document["warnings"] = sum(1 for d in diags if d["severity"] == "warning")
    return (json.dumps(document, indent=2, ensure_ascii=False) + "\n").encode()


# --- the statement pattern, read independently of the programs --------------------------------
_WHITE = rb"[ \t\n\v\f\r]"
_PATTERN = re.compile(rb"%s*(Map|map)%s+(.*)%s+(.*)%s+(As|as)%s+(.*)%s+0x([0-9a-fA-F]*):([0-9]*)"
                      % ((_WHITE,) * 6))
WIDTHS = {b"UINT": 32, b"INT": 32, b"U32": 32, b"S32": 32, b"U16": 16, b"S16": 16, b"U08": 8,
          b"S08": 8, b"U64": 64, b"S64": 64}


def source_lines(source):
    """The lines as bindscan counts them: a source ending with a newline has one more, empty."""
    return source.split(b"\n")


def statements(file, source, objects=None):
    """The JSON records of the source's statements; objects maps a line to its resolved object."""
    records = []
    for number, line in enumerate(source_lines(source), 1):
        trimmed = line.strip(b" \t\n\v\f\r")
        match = _PATTERN.fullmatch(trimmed)
        if not match:
            continue
        leading = len(line) - len(line.lstrip(b" \t\n\v\f\r"))
        digits = match.group(7)
        records.append({
            "file": file, "line": number, "column": leading + 1,
            "type": match.group(2).decode(), "name": match.group(3).decode(),
            "direction": match.group(5).decode(), "index": match.group(6).decode(),
            "subindex": min(int(digits or b"0"), 2147483647),
            "width": WIDTHS.get(match.group(2)),
            "object": (objects or {}).get(number)})
    return records


def resolved(eds_file, eds, section, index, subindex, width, name, data_type, access, pdo):
    """A statement's object as the JSON document shows it, located at its section."""
    return {"index": "0x%04X" % index, "subindex": subindex, "width": width,
            "parameterName": name, "dataType": data_type, "accessType": access,
            "pdoMapping": pdo, "section": {"file": eds_file, "line": section_line(eds, section)}}


def exit_code(diags, werror=False):
    if any(d["severity"] == "error" for d in diags):
        return 1
    if werror and any(d["severity"] == "warning" for d in diags):
        return 1
    return 0


INCLUDE = b'#include "mapping.h"\n'


def as_programs(cases):
    """The cases with each source that includes nothing ending in an #include of mapping.h, as a
    real program has it, so that only the cases about that include see its warning."""
    for c in cases:
        for path, content in c.given.items():
            source = not path.endswith((".eds", ".dcf"))
            if source and isinstance(content, bytes) and b"#include" not in content:
                ending = b"" if not content or content.endswith(b"\n") else b"\n"
                c.given[path] = content + ending + INCLUDE
    return cases


def in_three_formats(name, args, given, diags, records=(), requires=(), code=None, left=()):
    """The same run in the gcc, msvc and json formats: three cases; left lists the findings
    counted, not shown."""
    if code is None:
        code = exit_code(diags, "--werror" in args)
    return [
        case(name + " (gcc)", run("mapcheck", *args, stdout=gcc(diags, left), code=code),
             given=given, requires=requires),
        case(name + " (msvc)", run("mapcheck", "--format", "msvc", *args, stdout=msvc(diags, left),
                                   code=code), given=given, requires=requires),
        case(name + " (json)", run("mapcheck", "--format=json", *args,
                                   stdout=as_json(diags, list(records), left), code=code),
             given=given, requires=requires),
    ]
