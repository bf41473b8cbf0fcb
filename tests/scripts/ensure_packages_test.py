#!/usr/bin/env python3
"""scripts/ensure-packages with stand-ins for id, dpkg-query, apt-get, apt-cache and sleep on a
PATH that holds nothing else but the few tools the script reads their output with: a user
without root and without sudo is told what to do; root waits while another apt-get holds apt's
lock, up to the limit, and says so."""

import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "ensure-packages")
# Every package but "cmake" is missing.
DPKG_QUERY = '#!/bin/sh\n[ "$3" = cmake ] && printf "install ok installed"\nexit 1\n'
# Fails as a held lock makes it fail for the first LOCKED calls, then succeeds; logs each call.
APT_GET = """#!/bin/sh
echo "apt-get $*" >> "$LOG"
count=$(awk '/^apt-get/ { n++ } END { print n }' "$LOG")
if [ "$count" -le "$LOCKED" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 812 (apt-get)" >&2
  exit 100
fi
[ "$2" = "-s" ] && echo "Inst scdoc (1.11.2-1 Debian:12/stable [amd64])"
exit 0
"""
APT_CACHE = "#!/bin/sh\nprintf 'Size: 2000000\\nInstalled-Size: 3000\\n'\n"
SLEEP = '#!/bin/sh\necho "sleep $*" >> "$LOG"\n'
SYSTEM_TOOLS = ("sed", "awk", "wc", "cat")

MISSING = "Missing Debian packages: scdoc wine\n"
WAITING = ("Waiting for another apt-get or dpkg (perhaps unattended upgrades) to release apt's "
           "lock, up to %d s ...\n")
SIZES = "Installing 1 packages with apt-get: 2 MB to download, 3 MB on disk.\n"
INSTALL = "apt-get install -y -qq --no-install-recommends scdoc wine"
UPDATE = "apt-get update -qq"
SIMULATE = "apt-get install -s --no-install-recommends scdoc wine"

# (what, user id, calls that find the lock held, the lock limit or None, exit code, output, the
# calls of apt-get and sleep)
CASES = [
    ("a user without root and without sudo: told what to do, nothing run", 1000, 0, None, 1,
     "Missing Debian packages: scdoc wine; to install them, run this as root or install sudo\n",
     []),
    ("root, no lock held: installed at once", 0, 0, None, 0,
     MISSING + SIZES + "Installed.\n", [UPDATE, SIMULATE, INSTALL]),
    ("root while another apt-get holds the lock for two tries: waits, says so once", 0, 2, None,
     0, MISSING + WAITING % 600 + SIZES + "Installed.\n",
     [UPDATE, "sleep 5", UPDATE, "sleep 5", UPDATE, SIMULATE, INSTALL]),
    ("root while the lock stays held past the limit: gives up with the reason", 0, 99, 10, 1,
     MISSING + WAITING % 10 + "Another apt-get or dpkg still holds apt's lock after 10 s; run "
     "this again when it has finished.\n",
     [UPDATE, "sleep 5", UPDATE, "sleep 5", UPDATE]),
]


def run_case(user, locked, limit):
    with tempfile.TemporaryDirectory() as directory:
        stand_ins = {"id": "#!/bin/sh\necho %d\n" % user, "dpkg-query": DPKG_QUERY,
                     "apt-get": APT_GET, "apt-cache": APT_CACHE, "sleep": SLEEP}
        for name, text in stand_ins.items():
            path = os.path.join(directory, name)
            with open(path, "w") as file:
                file.write(text)
            os.chmod(path, 0o755)
        for tool in SYSTEM_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(directory, tool))
        log = os.path.join(directory, "calls.log")
        open(log, "w").close()
        env = {"PATH": directory, "LOG": log, "LOCKED": str(locked)}
        if limit is not None:
            env["VMM_APT_LOCK_WAIT"] = str(limit)
        result = subprocess.run([shutil.which("sh"), SCRIPT, "cmake", "scdoc", "wine"],
                                env=env, capture_output=True, text=True)
        with open(log) as file:
            calls = file.read().splitlines()
    return result, calls


def main():
    failures = 0
    for what, user, locked, limit, code, output, expected_calls in CASES:
        result, calls = run_case(user, locked, limit)
        # apt-get's log holds its own calls and those of sleep, in order.
        if (result.returncode, result.stdout, result.stderr, calls) != (code, output, "",
                                                                         expected_calls):
            failures += 1
            print("FAILED: %s\n  exit %d, stdout %r, stderr %r, calls %r\n  expected exit %d, "
                  "%r, calls %r" % (what, result.returncode, result.stdout, result.stderr, calls,
                                    code, output, expected_calls))
    print("%d of %d cases passed" % (len(CASES) - failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
