#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elf_program.h"

namespace vmmsim {

// Instructions from `begin` to before `end`, all of one source line.
struct CodeRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::size_t file = 0;  // into UserCode::files
  int line = 0;
};

// A function of the user's with code of its own (not only inlined).
struct CodeFunction {
  std::string name;  // the linkage name, as the symbol table holds it
  std::size_t file = 0;
  int line = 0;
  std::uint32_t address = 0;
};

// The user's code as the line table places it: the units compiled in the entry function's
// compilation directory, without the data (literal pools) that the mapping symbols mark, and
// without the sequences that the link dropped (those left at address 0 over the entry function).
struct UserCode {
  std::vector<std::string> files;
  std::vector<CodeRange> ranges;  // sorted by address, disjoint
  std::vector<CodeFunction> functions;
};

// Reads the user's code from the program's DWARF. False with the error, without the file's name,
// when the debug information cannot be read.
bool readUserCode(const ElfProgram& program, UserCode* code, std::string* error);

}  // namespace vmmsim
