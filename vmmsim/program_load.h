#pragma once

#include <memory>
#include <string>

#include "debug_info.h"
#include "elf_program.h"
#include "variable.h"

namespace vmmsim {

// A program as a run needs it: the ELF checked to run on the controller's core, its debug
// information, and the variables it exchanges, matched against the packed image.
struct LoadedProgram {
  ElfProgram elf;
  std::unique_ptr<DebugInfo> debugInfo;
  Variables variables;
};

// Reads the ELF and the image by their names, which messages give as they are. False with the
// error as a whole line.
bool loadProgram(const std::string& elfName, const std::string& imageName, LoadedProgram* program,
                 std::string* error);

}  // namespace vmmsim
