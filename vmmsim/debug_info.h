#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "elf_program.h"
#include "variable.h"

namespace vmmsim {

// A place in the user's source, from the DWARF line table.
struct SourceLine {
  std::string file;
  int line = 0;
};

// The program's debug information: the members of In, Out and InOut, and the line table.
class DebugInfo {
 public:
  ~DebugInfo();
  DebugInfo(const DebugInfo&) = delete;
  DebugInfo& operator=(const DebugInfo&) = delete;

  // Opens the debug information of the program, which must outlive it. False when the ELF file
  // holds none or it cannot be read, with the error as a whole line that names the file as
  // `displayName`.
  static bool open(const ElfProgram& program, const std::string& displayName,
                   std::unique_ptr<DebugInfo>* info, std::string* error);

  // The members of In, Out and InOut in that order, each in member order, at the addresses of the
  // sections .inputs, .outputs and .inoutputs plus their offsets; no index or subindex yet. False
  // with `error` set when a member's type is not an integer of 1, 2, 4 or 8 bytes, or when a
  // member does not lie wholly inside its structure's section.
  bool readVariables(const ElfProgram& program, Variables* variables, std::string* error) const;

  // The source line of the instruction at the address, when a unit's line table covers it.
  std::optional<SourceLine> lineAt(std::uint32_t address) const;

  // Whether the address is in the user's own code: compiled in the directory that the entry
  // function was compiled in, not in a library that came with debug information of its own.
  bool isUserCode(std::uint32_t address) const;

 private:
  std::optional<std::string> compilationDirectory(std::uint32_t address) const;
  std::optional<std::uint32_t> functionStart(std::uint32_t address) const;

  struct Handles;
  explicit DebugInfo(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace vmmsim
