#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vmmsim {

// A section of the program's memory, as the ELF's section headers give it.
struct MemorySection {
  std::string name;
  std::uint32_t address = 0;
  std::uint32_t size = 0;
  bool hasBytes = false;  // false for zero-initialised data (.bss), which the file does not hold
  bool writable = false;
};

// A function of the ELF's symbol table, its name as the table holds it: demangled only where a
// message shows it (readableName).
struct FunctionSymbol {
  std::uint32_t address = 0;  // without the Thumb bit
  std::uint32_t size = 0;
  std::string name;
};

// What vmmsim takes from the program's ELF file, checked to be a program the emulated core runs
// as the controller does.
struct ElfProgram {
  std::vector<unsigned char> file;    // the whole file, for the debug information
  std::vector<unsigned char> binary;  // the loadable bytes from address 0, as objcopy -O binary
  std::vector<MemorySection> sections;
  std::uint32_t readOnlyEnd = 0;  // end of code and constant data, which must not be written
  std::uint32_t memoryEnd = 0;    // end of all allocated sections, .bss included
  std::vector<FunctionSymbol> functions;  // sorted by address

  // The section of that name; nullptr when the program has none.
  const MemorySection* section(const std::string& name) const;
  // The function that holds the address; nullptr when none does.
  const FunctionSymbol* functionAt(std::uint32_t address) const;
};

// Reads and checks the file: an ARM ELF, whole, entry point 0x1, built for v6-M, v7-M or v7E-M
// without the floating-point unit, its loadable bytes starting at address 0. On failure, false and
// the reason, without the file's name.
bool readElfProgram(const std::string& path, ElfProgram* program, std::string* error);

}  // namespace vmmsim
