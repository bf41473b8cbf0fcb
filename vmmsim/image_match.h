#pragma once

#include <string>
#include <vector>

#include "elf_program.h"
#include "variable.h"

namespace vmmsim {

// Checks that the packed image is sound, with none of the header's problems that imginfo reports,
// and that it is the one built from the program: its program binary the ELF's
// loadable bytes, its three counts the members of In, Out and InOut, each entry's width the
// member's size (the version stamp at offset 5 is not compared). Sets each variable's index and
// subindex from its entry. On failure, false and the first difference; `programName` is the
// ELF's name as messages give it.
bool matchImage(const std::vector<unsigned char>& image, const ElfProgram& program,
                const std::string& programName, Variables* variables, std::string* error);

}  // namespace vmmsim
