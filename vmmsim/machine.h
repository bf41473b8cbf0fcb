#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "elf_program.h"
#include "fault.h"

namespace vmmsim {

class CoverageCounter;

// The controller's memory map as the run model fixes it: the program from address 0 to the end of
// .bss, the stack with its lowest byte at 0x20000000 and nothing below it.
inline constexpr std::uint32_t kStackBase = 0x20000000;
// Accesses this far below the stack count as its overflow, not as stray pointers.
inline constexpr std::uint32_t kStackGuard = 64 * 1024;

// How a cycle ended.
struct CycleOutcome {
  bool returned = false;
  std::uint64_t instructions = 0;
  Fault fault;  // when it did not return
};

// An emulated Cortex-M4 without FPU holding the program: runs its entry function once per cycle.
class Machine {
 public:
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Maps the program's memory and the stack of `stackSize` bytes (a multiple of 8), places the
  // loadable bytes, zeroes .bss and fills the stack with a pattern. False, with `error`, when the
  // emulator cannot be set up.
  static bool create(const ElfProgram& program, std::uint32_t stackSize, std::uint64_t budget,
                     std::unique_ptr<Machine>* machine, std::string* error);

  // The program's memory; false when the range is not mapped.
  bool write(std::uint32_t address, const void* bytes, std::size_t size);
  bool read(std::uint32_t address, void* bytes, std::size_t size);

  // Calls the entry function with fresh registers and stack pointer, up to the budget.
  CycleOutcome runCycle();

  // The deepest stack use so far, in bytes: from the top to the lowest word that differs from
  // the fill pattern.
  std::uint32_t stackUse();

  // From now on counts the runs of every block in the counter, which must outlive the machine's
  // runs; nullptr stops it.
  void countCoverage(CoverageCounter* counter);

  struct Engine;

 private:
  explicit Machine(std::unique_ptr<Engine> engine);
  std::unique_ptr<Engine> engine_;
};

}  // namespace vmmsim
