"""Inputs and expected texts that several case tables share."""

from cli_runner import Text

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
