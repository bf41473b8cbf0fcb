#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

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

// Why a debugged cycle stopped between two instructions.
enum class DebugStop { none, breakpoint, watchpoint, target, interrupt };

// What a debugger asks of a cycle: where to stop and how far to run. Only a machine with
// debugging enabled looks at it, from the hooks that only such a machine has.
struct DebugControl {
  struct Watchpoint {
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    bool read = false;
    bool write = false;
  };
  std::unordered_set<std::uint32_t> breakpoints;
  std::vector<Watchpoint> watchpoints;
  // Stops before the instruction of this index in the cycle (0 is its first): a step, or the
  // place a step backwards goes to.
  std::optional<std::uint64_t> stopAt;
  bool ignorePoints = false;  // runs to stopAt past breakpoints and watchpoints
  // Asked every so many instructions whether the client wants the target stopped.
  std::function<bool()> interrupted;

  // How the last resume() ended when it stopped between instructions.
  DebugStop stopped = DebugStop::none;
  std::uint32_t watchAddress = 0;
  bool watchWrite = false;
  // The watchpoint's access happened: the stop comes before the next instruction.
  bool pendingWatch = false;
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

  // For a debugger. Adds the hooks that only a debugged run has (on every instruction, on
  // memory accesses), which stop where `control` says; false with the emulator's error.
  bool enableDebugging(DebugControl* control, std::string* error);
  // A cycle's start: fresh registers, nothing run yet.
  void beginCycle();
  // Runs on from where the cycle is until it returns or faults, as runCycle() reports it, or
  // until the control stops it: then `stopped` is true and the outcome means nothing.
  CycleOutcome resume(bool* stopped);
  // The instructions of the cycle run so far.
  std::uint64_t executed() const;
  // The core's registers by the debugger's numbers: r0 to r12, sp, lr, pc, xPSR.
  bool readRegister(unsigned number, std::uint32_t* value);
  bool writeRegister(unsigned number, std::uint32_t value);
  // The memory a cycle can change (the writable pages and the stack), saved and put back.
  bool saveMemory(std::vector<unsigned char>* bytes);
  bool restoreMemory(const std::vector<unsigned char>& bytes);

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
