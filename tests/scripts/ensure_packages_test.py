#!/usr/bin/env python3
"""scripts/ensure-packages as a user without root and without sudo: one line that says what to do,
with the packages, and exit 1; nothing is installed. Runs the script with stand-ins for id and
dpkg-query on a PATH that holds nothing else."""

import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "ensure-packages")
STAND_INS = {
    "id": "#!/bin/sh\necho 1000\n",
    # Every package but "cmake" is missing.
    "dpkg-query": '#!/bin/sh\n[ "$3" = cmake ] && printf "install ok installed"\nexit 1\n',
}


def main():
    with tempfile.TemporaryDirectory() as directory:
        for name, text in STAND_INS.items():
            path = os.path.join(directory, name)
            with open(path, "w") as file:
                file.write(text)
            os.chmod(path, 0o755)
        result = subprocess.run([shutil.which("sh"), SCRIPT, "cmake", "scdoc", "wine"],
                                env={"PATH": directory}, capture_output=True, text=True)
    expected = ("Missing Debian packages: scdoc wine; to install them, run this as root or "
                "install sudo\n")
    if result.returncode != 1 or result.stdout != expected or result.stderr:
        print("FAILED: exit %d, stdout %r, stderr %r; expected exit 1 and %r"
              % (result.returncode, result.stdout, result.stderr, expected))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
