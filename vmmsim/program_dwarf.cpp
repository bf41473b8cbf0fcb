#include "program_dwarf.h"

#include "vmmsim/messages.h"

namespace vmmsim {

ProgramDwarf::~ProgramDwarf() {
  if (dwarf_ != nullptr) dwarf_end(dwarf_);
  if (elf_ != nullptr) elf_end(elf_);
}

bool ProgramDwarf::open(const ElfProgram& program, std::string* error) {
  elf_version(EV_CURRENT);
  // libelf takes a writable pointer but only reads through it in this mode.
  elf_ = elf_memory(const_cast<char*>(reinterpret_cast<const char*>(program.file.data())),
                    program.file.size());
  if (elf_ == nullptr) {
    *error = msg::unreadableDebugInformation(elf_errmsg(-1));
    return false;
  }
  dwarf_ = dwarf_begin_elf(elf_, DWARF_C_READ, nullptr);
  if (dwarf_ == nullptr) {
    *error = msg::unreadableDebugInformation(dwarf_errmsg(-1));
    return false;
  }
  return true;
}

}  // namespace vmmsim
