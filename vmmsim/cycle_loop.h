#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cycle_observer.h"
#include "elf_program.h"
#include "machine.h"
#include "variable.h"

namespace vmmsim {

// Runs the program cycle by cycle as the controller does: before each cycle the inputs and any
// value an observer sets are written into the program's memory, the entry function runs, and the
// variables are read back into the snapshot that the observers see. It owns the machine; nothing
// else knows how a cycle is run.
class CycleLoop {
 public:
  ~CycleLoop();
  CycleLoop(const CycleLoop&) = delete;
  CycleLoop& operator=(const CycleLoop&) = delete;

  // Sets up the machine with the program, the stack and the instruction budget. `programName`
  // is the ELF's name as messages give it. False with the error as a whole line.
  static bool create(const ElfProgram& program, const std::string& programName,
                     const Variables& variables, std::uint32_t stackSize, std::uint64_t budget,
                     std::unique_ptr<CycleLoop>* loop, std::string* error);

  // The starting value of each input and in-/output (outputs and watched variables start as the
  // image holds them); one per variable. False when the program's memory does not hold a variable.
  bool start(const std::vector<std::uint64_t>& values, std::string* error);

  // Observers are called in the order they were added.
  void observe(CycleObserver* observer);

  // Cycles run by the runner instead of on the machine directly (a debugger). It is an observer
  // too, added as observe() adds it.
  void runCyclesWith(CycleRunner* runner);

  // Runs cycles 0 to cycles - 1, or until a fault or an observer ends the run. False, with the
  // error, when the program's memory does not hold a variable.
  bool run(std::uint64_t cycles, RunEnd* end, std::string* error);

  // The deepest stack use of the run, in bytes.
  std::uint32_t stackUse();

  // Counts the blocks that run, for --coverage; a run without it pays nothing for it.
  void countCoverage(CoverageCounter* counter);

  struct State;

 private:
  explicit CycleLoop(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vmmsim
