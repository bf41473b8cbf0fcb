#!/usr/bin/env python3
"""vmm_add_plant() in a user's project outside the tools' tree: a copy of the example, built
against this build tree of the tools.

  - the unit it builds passes a strict check of its modelDescription.xml and exports every
    Co-Simulation function;
  - ctest builds the unit before the closed-loop scenario that runs it, and the loop passes;
  - an edit of a header that the model includes rebuilds the unit;
  - the usual mistakes are refused, at configure or build time, with their reasons.

Ends with 77 (skipped) when the cross compiler is not installed.
"""

import argparse
import ctypes
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

SKIPPED = 77
LIMIT = 600  # seconds for any one configuration, build or ctest run

CO_SIMULATION_FUNCTIONS = (
    "GetTypesPlatform GetVersion SetDebugLogging Instantiate FreeInstance SetupExperiment "
    "EnterInitializationMode ExitInitializationMode Terminate Reset GetReal GetInteger "
    "GetBoolean GetString SetReal SetInteger SetBoolean SetString GetFMUstate SetFMUstate "
    "FreeFMUstate SerializedFMUstateSize SerializeFMUstate DeSerializeFMUstate "
    "GetDirectionalDerivative SetRealInputDerivatives GetRealOutputDerivatives DoStep "
    "CancelStep GetStatus GetRealStatus GetIntegerStatus GetBooleanStatus GetStringStatus"
).split()
VARIABILITIES = {"Real": {"constant", "fixed", "tunable", "discrete", "continuous"},
                 "Integer": {"constant", "fixed", "tunable", "discrete"},
                 "Boolean": {"constant", "fixed", "tunable", "discrete"}}
CAUSALITIES = {"parameter", "calculatedParameter", "input", "output", "local", "independent"}


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def run(command, cwd=None):
    env = dict(os.environ)
    for name in ("CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "MAKEFLAGS"):
        env.pop(name, None)
    result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, timeout=LIMIT)
    return result.returncode, result.stdout


def strict_description_problems(unit_path, work):
    """What a strict importer would refuse in the unit, as sentences; none when it is sound."""
    problems = []
    with zipfile.ZipFile(unit_path) as archive:
        names = set(archive.namelist())
        root = ElementTree.fromstring(archive.read("modelDescription.xml"))
        identifier = root.find("CoSimulation").get("modelIdentifier")
        library = "binaries/linux64/%s.so" % identifier
        if library not in names:
            return ["no %s in %s" % (library, sorted(names))]
        archive.extract(library, work)
    if root.get("fmiVersion") != "2.0":
        problems.append("fmiVersion is %r" % root.get("fmiVersion"))
    if not re.fullmatch(r"\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\}", root.get("guid", "")):
        problems.append("the guid %r is no GUID" % root.get("guid"))
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", identifier):
        problems.append("the model identifier %r is no C identifier" % identifier)
    variables = root.find("ModelVariables").findall("ScalarVariable")
    seen = {}
    outputs = []
    for index, variable in enumerate(variables, 1):
        name = variable.get("name")
        kinds = [child for child in variable if child.tag in VARIABILITIES]
        if len(kinds) != 1:
            problems.append("%s has %d types" % (name, len(kinds)))
            continue
        kind = kinds[0]
        reference = (kind.tag, variable.get("valueReference"))
        if reference in seen:
            problems.append("%s and %s share the valueReference %s" % (seen[reference], name,
                                                                      reference[1]))
        seen[reference] = name
        causality = variable.get("causality", "local")
        variability = variable.get("variability", "continuous")
        initial = variable.get("initial")
        if causality not in CAUSALITIES:
            problems.append("%s has the causality %r" % (name, causality))
        if variability not in VARIABILITIES[kind.tag]:
            problems.append("%s: a %s cannot be %s" % (name, kind.tag, variability))
        if causality == "parameter" and variability not in ("fixed", "tunable"):
            problems.append("the parameter %s is %s" % (name, variability))
        if causality == "input" and initial is not None:
            problems.append("the input %s gives initial" % name)
        if initial == "calculated":
            problems.append("%s is calculated yet has a start" % name)
        if kind.get("start") is None:
            problems.append("%s has no start" % name)
        if causality == "output":
            outputs.append(str(index))
    listed = [unknown.get("index") for unknown in root.findall("ModelStructure/Outputs/Unknown")]
    if listed != outputs:
        problems.append("ModelStructure lists the outputs %s, not %s" % (listed, outputs))
    shared = ctypes.CDLL(os.path.join(work, library))
    lacking = [f for f in CO_SIMULATION_FUNCTIONS if not hasattr(shared, "fmi2" + f)]
    if lacking:
        problems.append("the library lacks fmi2%s" % ", fmi2".join(lacking))
    return problems


def configure(args, source, build):
    return run(["cmake", "-S", source, "-B", build, "-G", args.generator,
                "-DCMAKE_TOOLCHAIN_FILE=%s/cmake/arm_none_eabi_toolchain.cmake" % args.source_dir,
                "-DVmmTools_DIR=%s" % args.tools_build])


def build(target_build, *targets):
    command = ["cmake", "--build", target_build, "-j", "2"]
    for target in targets:
        command += ["--target", target]
    return run(command)


def check_loop(args, work):
    project = os.path.join(work, "project")
    shutil.copytree(os.path.join(args.source_dir, "examples"), project)
    build_dir = os.path.join(project, "build")
    status, output = configure(args, project, build_dir)
    check(status == 0, "the project does not configure:\n" + output)
    # ctest alone, on a tree that nothing built: the fixtures build the program and the unit.
    status, output = run(["ctest", "--test-dir", build_dir, "--output-on-failure", "-R",
                          "speed|dc_motor"])
    check(status == 0 and "dc_motor_build" in output and "speed_step" in output,
          "the closed loop does not pass from a fresh tree:\n" + output)
    unit = os.path.join(build_dir, "dc_motor.fmu")
    problems = strict_description_problems(unit, os.path.join(work, "unpacked"))
    check(not problems, "the unit is not sound:\n" + "\n".join(problems))

    # A header of the model's, edited, rebuilds the unit; the loop then sees the new load.
    model = os.path.join(project, "speed", "dc_motor.cpp")
    with open(model) as file:
        text = file.read()
    with open(os.path.join(project, "speed", "load.h"), "w") as file:
        file.write("constexpr double kLoadStep = 0.1;\n")
    with open(model, "w") as file:
        file.write('#include "load.h"\n' + text.replace("0.1, \"the load", "kLoadStep, \"the load"))
    status, output = build(build_dir, "dc_motor")
    check(status == 0, "the edited model does not build:\n" + output)
    with open(os.path.join(project, "speed", "load.h"), "w") as file:
        file.write("constexpr double kLoadStep = 0.4;\n")
    status, output = build(build_dir, "dc_motor")
    check(status == 0 and "dc_motor.fmu" in output,
          "an edit of the model's header does not rebuild the unit:\n" + output)
    with zipfile.ZipFile(unit) as archive:
        description = archive.read("modelDescription.xml").decode()
    check('start="0.4"' in description, "the rebuilt unit keeps the old load:\n" + description)
    status, output = run(["ctest", "--test-dir", build_dir, "--output-on-failure", "-R",
                          "speed_step"])
    check(status != 0 and "actualVelocity" in output,
          "a load four times larger passes the expectations derived for the other:\n" + output)


# (what, the model's source or None for the example's, the CMake that adds it, the message)
MISTAKES = [
    ("a name that is no C identifier", None, "vmm_add_plant(dc-motor SOURCES model.cpp)",
     "vmm_add_plant(dc-motor): the name is the unit's model identifier and must be a C "
     "identifier"),
    ("no sources", None, "vmm_add_plant(model)", "vmm_add_plant(model): SOURCES is required"),
    ("PLANT without CONNECT", None,
     "vmm_add_plant(model SOURCES model.cpp)\nvmm_add_simulation_test(t PROGRAM speed PLANT "
     "model EXPECT speed/speed_expect.csv)",
     "vmm_add_simulation_test(t): PLANT needs CONNECT"),
    ("CONNECT without PLANT", None,
     "vmm_add_simulation_test(t PROGRAM speed CONNECT speed/connections.csv EXPECT "
     "speed/speed_expect.csv)",
     "vmm_add_simulation_test(t): CONNECT and CYCLE_TIME need PLANT"),
    ("a PLANT that is neither", None,
     "vmm_add_simulation_test(t PROGRAM speed PLANT nothing.fmu CONNECT speed/connections.csv "
     "EXPECT speed/speed_expect.csv)",
     "vmm_add_simulation_test(t): nothing.fmu is neither a target of vmm_add_plant() nor a file"),
    ("a variable declared twice",
     "#include <vmm/plant.h>\nstruct M : vmm::Plant {\n  M() { output(\"y\", a, 0.0); "
     "input(\"y\", b, 0.0); }\n  void step(double) override {}\n  double a, b;\n};\n"
     "VMM_PLANT(M)\n",
     "vmm_add_plant(model SOURCES model.cpp)",
     "vmm_add_plant: the variable y is declared twice"),
    ("no VMM_PLANT",
     "#include <vmm/plant.h>\nstruct M : vmm::Plant {\n  void step(double) override {}\n};\n",
     "vmm_add_plant(model SOURCES model.cpp)",
     "does a source name the model with VMM_PLANT(<class>)?"),
]


def check_mistakes(args, work):
    for index, (what, model, cmake, message) in enumerate(MISTAKES):
        project = os.path.join(work, "mistake_%d" % index)
        shutil.copytree(os.path.join(args.source_dir, "examples"), project)
        with open(os.path.join(project, "model.cpp"), "w") as file:
            file.write(model or "")
        with open(os.path.join(project, "CMakeLists.txt"), "a") as file:
            file.write("\n" + cmake + "\n")
        status, output = configure(args, project, os.path.join(project, "build"))
        if status == 0:
            status, output = build(os.path.join(project, "build"), "model")
        check(status != 0 and message in " ".join(output.split()),
              "%s is not refused with '%s':\n%s" % (what, message, output))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source-dir", required=True, help="the tools' source tree")
    parser.add_argument("--tools-build", required=True, help="the tools' build tree")
    parser.add_argument("--work-dir", required=True, help="emptied and used for the builds")
    parser.add_argument("--generator", required=True, help="CMake generator of the builds")
    args = parser.parse_args()
    if shutil.which("arm-none-eabi-g++") is None:
        print("skipped: arm-none-eabi-g++ not installed")
        return SKIPPED
    shutil.rmtree(args.work_dir, ignore_errors=True)
    os.makedirs(args.work_dir)
    try:
        check_loop(args, args.work_dir)
        check_mistakes(args, args.work_dir)
    except CheckFailed as failure:
        print("FAILED: %s" % failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
