#!/usr/bin/env python3
"""The Windows ZIP as a Windows user gets it: cpack in the Windows build tree makes one ZIP and
nothing else; it holds the programs, the CMake package, the skeletons, the example, the licence
and notices and its README; and bindscan.exe, run under Wine from the unpacked ZIP, turns the
example into its mapping files with the ZIP's skeletons."""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import zipfile

TOP = "vmm-tools-%s-windows-x64"
FILES = [
    "bin/bindscan.exe", "bin/imgpack.exe", "bin/imginfo.exe",
    "share/cmake/VmmTools/VmmToolsConfig.cmake", "share/cmake/VmmTools/VmmToolsConfigVersion.cmake",
    "share/cmake/VmmTools/vmm_program.cmake", "share/cmake/VmmTools/vmm_program.ld.in",
    "share/cmake/VmmTools/arm_none_eabi_toolchain.cmake",
    "share/cmake/VmmTools/vmm_link.cmake", "share/cmake/VmmTools/vmm_runtime.cpp",
    "libexec/vmm_tools/sourcecopy.exe",
    "share/vmm_tools/skeletons/mapping.h.skel", "share/vmm_tools/skeletons/mapping.cpp.skel",
    "share/vmm_tools/examples/CMakeLists.txt", "share/vmm_tools/examples/motor/motor.cpp",
    "LICENSE.txt", "NOTICES.txt", "README.txt", "README.md", "docs/mapcheck-diagnostics.md",
    "docs/vmm-programs.md",
    "man/bindscan.1.scd", "man/imgpack.1.scd", "man/imginfo.1.scd", "man/mapcheck.1.scd"]
# What each text must say: the licence, the notices of what is compiled into every .exe, and
# what a Windows user installs besides.
TEXTS = {"LICENSE.txt": ["MIT License", "Copyright (c) 2026 The VMM toolchain authors"],
         "NOTICES.txt": ["Boost Software License - Version 1.0", "ZPL-2.1",
                         "GCC RUNTIME LIBRARY EXCEPTION"],
         "README.txt": ["arm-none-eabi", "CMake", "PATH"]}


def fail(message):
    print("FAILED: " + message)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--windows-build", required=True, help="the Windows build tree")
    parser.add_argument("--wine", required=True, help="the wine program")
    parser.add_argument("--version", required=True, help="the tools' version")
    parser.add_argument("--work-dir", required=True, help="emptied and used for the package")
    args = parser.parse_args()

    work = os.path.abspath(args.work_dir)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    result = subprocess.run(["cpack", "--config", args.windows_build + "/CPackConfig.cmake",
                             "-B", work], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    if result.returncode != 0:
        return fail("cpack ended with %d:\n%s" % (result.returncode, result.stdout))
    packages = sorted(os.path.basename(p) for p in glob.glob(work + "/*.*")
                      if os.path.isfile(p))
    top = TOP % args.version
    if packages != [top + ".zip"]:
        return fail("cpack made %s, not %s.zip alone" % (packages, top))

    with zipfile.ZipFile(os.path.join(work, top + ".zip")) as archive:
        archive.extractall(work + "/unpacked")
    root = os.path.join(work, "unpacked", top)
    expected = FILES + (["bin/mapcheck.exe"]
                        if os.path.exists(args.windows_build + "/mapcheck/mapcheck.exe") else [])
    missing = [path for path in expected if not os.path.isfile(os.path.join(root, path))]
    if missing:
        return fail("the ZIP lacks %s" % missing)
    for name, texts in TEXTS.items():
        with open(os.path.join(root, name), "rb") as file:
            content = file.read()
        absent = [text for text in texts if text.encode() not in content]
        if absent or b"\r\n" not in content:
            return fail("%s lacks %s, or is not written with CR LF" % (name, absent))

    # Wine occasionally fails to start a program on a busy machine; a second try tells that apart
    # from a program that fails.
    command = [args.wine, "bin/bindscan.exe", "share/vmm_tools/skeletons",
               "share/vmm_tools/examples/motor/motor.cpp", "out"]
    os.makedirs(root + "/out")
    for _ in range(3):
        result = subprocess.run(command, cwd=root, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if result.stdout:
            break
    if result.returncode != 0 or b"Mapping files successfully created." not in result.stdout:
        return fail("bindscan.exe from the ZIP ended with %d:\n%s%s"
                    % (result.returncode, result.stdout.decode(errors="replace"),
                       result.stderr.decode(errors="replace")))
    with open(root + "/out/mapping.txt", "rb") as file:
        if not file.read().startswith(b"in;$60FF0020;"):
            return fail("bindscan.exe from the ZIP wrote another mapping list")
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
