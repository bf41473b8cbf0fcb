"""Inputs and expected texts that several case tables share."""

from cli_runner import Text, case, run

BANNER = b"bindscan v0.97\n"
SUCCESS = BANNER + b"Mapping files successfully created.\n"
ABORT = b"Error(s) occured. Aborting.\n"

H_SKEL = b"// Mapped variables\n/*CONTENT*/\n// End of mapped variables\n"
CPP_SKEL = b"// Placement of the mapped variables\n/*CONTENT*/"
SKELETONS = {"env/mapping.h.skel": H_SKEL, "env/mapping.cpp.skel": CPP_SKEL}

# The generated files of a run without any map statement.
EMPTY_H = Text(b"// Mapped variables\n\n// End of mapped variables\n\n")
EMPTY_CPP = Text(b"// Placement of the mapped variables\n\n")
EMPTY_LIST = b"in;out;inout;"


def generated(build, h=EMPTY_H, cpp=EMPTY_CPP, mapping=EMPTY_LIST, directory=""):
    """The four files of a clean run, in the source directory."""
    prefix = directory + "/" if directory else ""
    return {prefix + "build.cpp": Text(build), prefix + "mapping.h": h,
            prefix + "mapping.cpp": cpp, prefix + "mapping.txt": mapping}


def statements(count, direction, first_index=0x2000, type_word="U16"):
    """count statements of one direction, one per line, with distinct names and indexes."""
    return b"".join(b"map %s v%s%d as %s 0x%04X:1\n"
                    % (type_word.encode(), direction.encode(), n, direction.encode(),
                       first_index + n)
                    for n in range(count))


def generate(name, source, stdout, code=1, after=None, given=None, requires=()):
    """One generator run on prog.cpp with the standard skeletons, into the current directory."""
    files = dict(SKELETONS)
    files["prog.cpp"] = source
    files.update(given or {})
    return case(name, run("bindscan", "env", "prog.cpp", ".", stdout=stdout, code=code),
                given=files, after=after, requires=requires)


def faulty(name, source, messages, build):
    """A run that aborts after the scan: the messages, the build copy, no generated file."""
    return generate(name, source, BANNER + messages + ABORT, after={"build.cpp": Text(build)})
