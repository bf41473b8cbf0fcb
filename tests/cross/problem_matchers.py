"""The problem matchers of the example's VS Code tasks (examples/.vscode/tasks.json), for Python.

The patterns are JavaScript regular expressions; they keep to the part of the syntax that Python's
re module reads the same way, so that the tests can run them as data.
"""

import json
import os
import re

TASKS = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "..", "..", "examples", ".vscode", "tasks.json")
FIELDS = ("file", "line", "column", "severity", "message", "code")


def load(group="build", path=TASKS):
    """owner -> (compiled pattern, its field numbers, its fixed severity) of the matchers of the
    default task of the group: "build" (cmake --build) or "test" (ctest)."""
    with open(path) as file:
        tasks = json.load(file)["tasks"]
    chosen = [task for task in tasks if task.get("group", {}).get("kind") == group]
    matchers = {}
    for matcher in chosen[0]["problemMatcher"]:
        pattern = matcher["pattern"]
        fields = {name: pattern[name] for name in FIELDS if name in pattern}
        matchers[matcher["owner"]] = (re.compile(pattern["regexp"]), fields,
                                      matcher.get("severity"))
    return matchers


def match(matchers, line):
    """[(owner, {field: text})] for every matcher that takes the line, as VS Code would read it."""
    found = []
    for owner, (pattern, fields, severity) in matchers.items():
        result = pattern.search(line)
        if result:
            read = {name: result.group(group) for name, group in fields.items()}
            # A group that takes no part is empty to VS Code; the matcher's severity stands in
            # where the pattern has none.
            read = {name: text for name, text in read.items() if text is not None}
            if severity and "severity" not in read:
                read["severity"] = severity
            found.append((owner, read))
    return found
