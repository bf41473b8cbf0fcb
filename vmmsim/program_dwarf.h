#pragma once

#include <elfutils/libdw.h>
#include <libelf.h>

#include <string>

#include "elf_program.h"

namespace vmmsim {

// The program's ELF bytes opened with libelf and libdw, for a reader that walks the debug
// information once; both are closed with it.
class ProgramDwarf {
 public:
  ProgramDwarf() = default;
  ~ProgramDwarf();
  ProgramDwarf(const ProgramDwarf&) = delete;
  ProgramDwarf& operator=(const ProgramDwarf&) = delete;

  // False, with the message, when libelf or libdw cannot read the bytes.
  bool open(const ElfProgram& program, std::string* error);

  Elf* elf() const { return elf_; }
  Dwarf* dwarf() const { return dwarf_; }

 private:
  Elf* elf_ = nullptr;
  Dwarf* dwarf_ = nullptr;
};

}  // namespace vmmsim
