"""sourcecopy, which vmm_add_program() runs after bindscan: the build copy behind a #line naming
the source, each line with the source's indentation put back, and its failures."""

from cli_runner import HardLink, Link, case, run

MIB = 1024 * 1024
BUILD_COPY = b"int a;\n//map U16 x as input 0x2000:00\nint main() {\nreturn 0;\n}\n"
SOURCE = b"int a;\n  map U16 x as input 0x2000:00\nint main() {\n\treturn 0;\n}\n"
FILES = {"build.cpp": BUILD_COPY, "prog.cpp": SOURCE}
USAGE = b"usage: sourcecopy BUILD_COPY SOURCE OUTPUT\n"


def copy(output, stdout=b"", code=0, memory_limit=None):
    return run("sourcecopy", "build.cpp", "prog.cpp", output, stdout=stdout, code=code,
               memory_limit=memory_limit)


CASES = [
    case("the build copy with the source's blanks and tabs in front, behind a #line",
         copy("out.cpp"), given=FILES,
         after={"out.cpp": b'#line 1 "prog.cpp"\nint a;\n  //map U16 x as input 0x2000:00\n'
                           b"int main() {\n\treturn 0;\n}\n"}),
    case("no arguments: the usage", run("sourcecopy", stdout=USAGE, code=2)),
    case("a fourth argument: the usage",
         run("sourcecopy", "build.cpp", "prog.cpp", "out.cpp", "more", stdout=USAGE, code=2),
         given=FILES),
    case("a build copy that cannot be read: nothing written",
         copy("out.cpp", stdout=b"sourcecopy: cannot read build.cpp\n", code=1),
         given={"prog.cpp": SOURCE}),
    case("a source that cannot be read: nothing written",
         copy("out.cpp", stdout=b"sourcecopy: cannot read prog.cpp\n", code=1),
         given={"build.cpp": BUILD_COPY}),
    case("an output in a directory that does not exist",
         copy("no/out.cpp", stdout=b"sourcecopy: cannot write no/out.cpp\n", code=1),
         given=FILES),
    # An output that is one of the inputs, by any name, would be emptied before it is read.
    case("the output is the source: refused, the source kept",
         copy("prog.cpp", stdout=b"sourcecopy: the output prog.cpp is the source prog.cpp: it "
                                 b"would be overwritten\n", code=1), given=FILES),
    case("the output is the build copy by another name: refused",
         copy("./build.cpp", stdout=b"sourcecopy: the output ./build.cpp is the build copy "
                                    b"build.cpp: it would be overwritten\n", code=1),
         given=FILES),
    case("the output is a hard link to the source: refused",
         copy("twin.cpp", stdout=b"sourcecopy: the output twin.cpp is the source prog.cpp: it "
                                 b"would be overwritten\n", code=1),
         given={**FILES, "twin.cpp": HardLink("prog.cpp")}),
    case("the output is a symbolic link to the source: refused",
         copy("alias.cpp", stdout=b"sourcecopy: the output alias.cpp is the source prog.cpp: it "
                                  b"would be overwritten\n", code=1),
         given={**FILES, "alias.cpp": Link("prog.cpp")}, requires=("posix",)),
    # An address-space limit below what the two files need; the plain native build only, since a
    # sanitizer build or Wine does not start under it.
    case("a source larger than memory: out of memory, nothing written",
         copy("out.cpp", stdout=b"sourcecopy: out of memory\n", code=1, memory_limit=32 * MIB),
         given={"build.cpp": BUILD_COPY, "prog.cpp": b"x" * (48 * MIB)},
         requires=("native",)),
]
