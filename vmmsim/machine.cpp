#include "machine.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <deque>
#include <new>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "block_counter.h"
#include "conditional_execution.h"
#include "coverage_counter.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

// Where the entry function returns to: LR holds it with the Thumb bit, and reaching it ends the
// cycle. Its page may be executed but neither read nor written.
constexpr std::uint32_t kReturnAddress = 0x30000000;
constexpr std::uint32_t kStackFill = 0x5AA5A55Au;
// The rest of the return page holds udf, so that a jump there faults at once.
constexpr std::uint16_t kUndefined = 0xDE00;

// Processor exception numbers as the emulator reports them to an interrupt hook.
constexpr std::uint32_t kExceptionUndefined = 1;
constexpr std::uint32_t kExceptionSupervisorCall = 2;
constexpr std::uint32_t kExceptionPrefetchAbort = 3;
constexpr std::uint32_t kExceptionBreakpoint = 7;
constexpr std::uint32_t kExceptionReturn = 8;  // a branch to an EXC_RETURN value
constexpr std::uint32_t kExceptionNoCoprocessor = 17;
constexpr std::uint32_t kExceptionInvalidState = 18;
constexpr std::uint32_t kThumbBit = 1u << 24;  // of xPSR
// A cycle that runs out of its budget has its blocks counted over this many last instructions,
// which find the loop it was stuck in.
constexpr std::uint64_t kLoopWindow = 10000;

std::uint32_t roundUp(std::uint32_t value, std::uint32_t unit) {
  return (value + unit - 1) / unit * unit;
}

// Addresses from `begin` to before `end`.
struct Interval {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// Sorted, with the intervals that overlap or touch joined.
std::vector<Interval> joined(std::vector<Interval> intervals) {
  std::sort(intervals.begin(), intervals.end(),
            [](const Interval& a, const Interval& b) { return a.begin < b.begin; });
  std::vector<Interval> result;
  for (const Interval& i : intervals) {
    if (i.end <= i.begin) continue;
    if (!result.empty() && i.begin <= result.back().end) {
      result.back().end = std::max(result.back().end, i.end);
    } else {
      result.push_back(i);
    }
  }
  return result;
}

// The parts of `interval` inside (or outside) the sorted, disjoint `others`.
std::vector<Interval> within(const Interval& interval, const std::vector<Interval>& others,
                             bool inside) {
  std::vector<Interval> result;
  std::uint32_t at = interval.begin;
  for (const Interval& other : others) {
    if (other.end <= at || other.begin >= interval.end) continue;
    const std::uint32_t begin = std::max(at, other.begin);
    const std::uint32_t end = std::min(interval.end, other.end);
    if (!inside && begin > at) result.push_back({at, begin});
    if (inside) result.push_back({begin, end});
    at = end;
  }
  if (!inside && at < interval.end) result.push_back({at, interval.end});
  return result;
}

}  // namespace

// Memory that a cycle may change, as it was when the cycle started.
struct SavedRange {
  std::uint32_t address = 0;
  std::vector<unsigned char> bytes;
};

// An IT instruction whose conditions the coverage counts, the hook's data.
struct ConditionalWatch {
  Machine::Engine* engine = nullptr;
  CoverageCounter::Conditional conditional;
};

// A watched instruction that a code hook watches, the hook's data.
struct Watch {
  Machine::Engine* engine = nullptr;
  WatchedInstruction instruction;
};

struct Machine::Engine {
  uc_engine* uc = nullptr;
  std::uint32_t stackSize = 0;
  std::uint32_t stackTop = 0;
  std::uint32_t page = 0;
  std::vector<Interval> mapped;  // the program's pages, each run of them mapped once
  std::uint32_t programEnd = 0;  // of its last page
  std::uint64_t budget = 0;
  std::uint64_t instructions = 0;
  // Past this count the block hook counts each block's runs, up to the budget.
  std::uint64_t countFrom = 0;
  struct BlockRuns {
    std::uint32_t size = 0;
    std::uint64_t runs = 0;
  };
  std::unordered_map<std::uint32_t, BlockRuns> lastBlocks;
  bool faulted = false;
  // The memory hooks see the start of the translated block as PC; only a replay with the
  // instruction hook on knows the instruction.
  bool pcInexact = false;
  // The fault was foreseen at a block's entry, before any of the block ran: the replay finds
  // what the block really does first.
  bool foreseen = false;
  bool tracing = false;          // the instruction hook is on
  std::uint32_t lastPc = 0;      // of the instruction running now, while tracing
  std::uint32_t previousPc = 0;  // of the one before it
  Fault fault;
  BlockCounter counter;
  std::vector<unsigned char> scratch;
  std::vector<SavedRange> writable;  // the program's writable pages and the stack
  // Code and constant data are mapped without write permission, so that a store there costs
  // nothing until it happens (a write hook, even on a small range, would slow every store). The
  // pages that hold writable data too hold the rest of them: those parts are compared after each
  // cycle instead, and a replay with the write hook on finds the store.
  std::vector<SavedRange> constants;  // as loaded
  std::vector<unsigned char> constantsNow;
  // The instructions that the emulator would run otherwise than the core and that the block
  // hook does not check at the block's entry, each watched by a code hook of its own once its
  // block is decoded. That block has not run yet: the block hook stops the run at the block's
  // start, and it goes on from there with the hook.
  std::deque<Watch> watches;
  std::vector<WatchedInstruction> toWatch;
  std::optional<Interval> restartBlock;
  // Counts the blocks' runs for the coverage, when it is asked for.
  CoverageCounter* coverage = nullptr;
  std::deque<ConditionalWatch> conditionals;
  std::uint32_t codeEnd = 0;  // of the read-only pages at 0, where code runs
  // A debugged run: the instruction hook stops where the control says, and counts.
  DebugControl* debug = nullptr;
  bool debugStopped = false;
  bool resuming = false;  // the instruction at PC runs though a point is there
  std::uint64_t executed = 0;

  ~Engine() {
    if (uc != nullptr) uc_close(uc);
  }

  std::uint32_t reg(int id) {
    std::uint32_t value = 0;
    uc_reg_read(uc, id, &value);
    return value;
  }

  void stop(FaultKind kind, std::uint32_t address, std::uint32_t pc) {
    if (faulted) return;
    faulted = true;
    fault.kind = kind;
    fault.address = address;
    fault.pc = pc;
    fault.branch.reset();
    fault.loop.clear();
    fault.lr = reg(UC_ARM_REG_LR);
    fault.sp = reg(UC_ARM_REG_SP);
    captureRegisters(pc);
    uc_emu_stop(uc);
  }

  // The registers for the report; a hook sees them before its instruction has written any, PC
  // aside, which is the faulting instruction's.
  void captureRegisters(std::uint32_t pc) {
    static int ids[] = {
        UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, UC_ARM_REG_R4,  UC_ARM_REG_R5,
        UC_ARM_REG_R6,  UC_ARM_REG_R7, UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
        UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR, UC_ARM_REG_PC, UC_ARM_REG_XPSR};
    constexpr int kCount = sizeof ids / sizeof ids[0];
    static_assert(kCount == std::tuple_size<decltype(fault.registers)>::value);
    void* pointers[kCount];
    for (std::size_t i = 0; i < kCount; ++i) pointers[i] = &fault.registers[i];
    fault.registersKnown = uc_reg_read_batch(uc, ids, pointers, kCount) == UC_ERR_OK;
    fault.registers[kRegisterPc] = pc;
  }

  // The stack as the fault left it, for unwinding the calls; none when it cannot be had.
  void captureStack(Fault* into) {
    into->stackBase = kStackBase;
    try {
      into->stack.resize(stackSize);
    } catch (const std::bad_alloc&) {
      into->stack.clear();
      return;
    }
    if (uc_mem_read(uc, kStackBase, into->stack.data(), stackSize) != UC_ERR_OK)
      into->stack.clear();
  }

  // A fault found by a memory hook, at the instruction when tracing, else at its block.
  void stopAtAccess(FaultKind kind, std::uint32_t address) {
    if (faulted) return;
    stop(kind, address, tracing ? lastPc : reg(UC_ARM_REG_PC));
    pcInexact = !tracing;
  }

  bool snapshot() {
    for (SavedRange& range : writable)
      if (uc_mem_read(uc, range.address, range.bytes.data(), range.bytes.size()) != UC_ERR_OK)
        return false;
    return true;
  }

  bool restore() {
    for (const SavedRange& range : writable)
      if (uc_mem_write(uc, range.address, range.bytes.data(), range.bytes.size()) != UC_ERR_OK)
        return false;
    for (const SavedRange& range : constants)
      if (uc_mem_write(uc, range.address, range.bytes.data(), range.bytes.size()) != UC_ERR_OK)
        return false;
    return true;
  }

  bool constantsChanged() {
    for (const SavedRange& range : constants) {
      constantsNow.resize(range.bytes.size());
      if (uc_mem_read(uc, range.address, constantsNow.data(), constantsNow.size()) != UC_ERR_OK ||
          constantsNow != range.bytes)
        return true;
    }
    return false;
  }

  // Drops the translated blocks of the program, so that hooks added or removed since apply.
  void dropBlocks(const Interval& range) { uc_ctl_remove_cache(uc, range.begin, range.end); }
  void dropAllBlocks() {
    for (const Interval& run : mapped) dropBlocks(run);
  }

  bool inReturnPage(std::uint32_t address) const {
    return address >= kReturnAddress && address - kReturnAddress < page;
  }

  // Returns the shared scratch buffer, which the next call overwrites; empty when the range cannot
  // be read.
  const std::vector<unsigned char>& code(std::uint32_t address, std::uint32_t size) {
    scratch.resize(size);
    if (uc_mem_read(uc, address, scratch.data(), size) != UC_ERR_OK) scratch.clear();
    return scratch;
  }

  bool inStackGuard(std::uint32_t address) const {
    return address < kStackBase && address >= kStackBase - kStackGuard;
  }
};

namespace {

int baseRegisterId(const WatchedInstruction& instruction) {
  return instruction.baseRegister <= 12   ? UC_ARM_REG_R0 + instruction.baseRegister
         : instruction.baseRegister == 13 ? UC_ARM_REG_SP
                                          : UC_ARM_REG_LR;
}

// Stops the run when the watched instruction, about to run, faults; one that its IT block skips
// does not run.
void checkWatched(Machine::Engine& engine, const WatchedInstruction& instruction) {
  if (instruction.condition != kConditionAlways &&
      !conditionPasses(instruction.condition, engine.reg(UC_ARM_REG_XPSR)))
    return;
  if (instruction.kind == WatchKind::coprocessor) {
    engine.stop(FaultKind::coprocessor, instruction.address, instruction.address);
    return;
  }
  const std::uint32_t target =
      engine.reg(baseRegisterId(instruction)) + static_cast<std::uint32_t>(instruction.offset);
  if ((target & 3) != 0) engine.stop(FaultKind::unalignedAccess, target, instruction.address);
}

// The block's multi-word accesses by their base registers as the block starts, which have the
// alignment there that they have at the instruction. One that faults is reported at its
// instruction; an earlier one of the block may fault first, which the replay finds.
void checkAtEntry(Machine::Engine& engine, const BlockCounter::Block& block) {
  const WatchedInstruction* checks = engine.counter.entryChecks() + block.firstCheck;
  for (std::uint32_t i = 0; i < block.checks; ++i) {
    const WatchedInstruction& check = checks[i];
    const std::uint32_t target =
        engine.reg(baseRegisterId(check)) + static_cast<std::uint32_t>(check.offset);
    if ((target & 3) == 0) continue;
    engine.stop(FaultKind::unalignedAccess, target, check.address);
    engine.pcInexact = true;
    engine.foreseen = true;
    return;
  }
}

// The blocks that ran most often in the last instructions: those run at least half as often as
// the one run most.
std::vector<std::pair<std::uint32_t, std::uint32_t>> loopOf(const Machine::Engine& engine) {
  std::uint64_t most = 0;
  for (const auto& block : engine.lastBlocks) most = std::max(most, block.second.runs);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> loop;
  for (const auto& block : engine.lastBlocks)
    if (2 * block.second.runs >= most)
      loop.emplace_back(block.first, block.first + block.second.size);
  std::sort(loop.begin(), loop.end());
  return loop;
}

// Near the end of the budget: counts the block's runs, and stops the run past the budget. True
// when it stopped.
bool nearBudget(Machine::Engine& engine, std::uint32_t at, std::uint32_t size,
                std::uint64_t before) {
  Machine::Engine::BlockRuns& runs = engine.lastBlocks[at];
  runs.size = size;
  ++runs.runs;
  if (engine.instructions <= engine.budget || engine.faulted) return false;
  // The instruction past the budget, found within the block.
  const std::uint32_t pc =
      engine.counter.instructionAddress(at, engine.code(at, size), engine.budget - before);
  engine.stop(FaultKind::budget, pc, pc);
  engine.fault.number = engine.budget;
  engine.fault.loop = loopOf(engine);
  return true;
}

void onBlock(uc_engine* uc, std::uint64_t address, std::uint32_t size, void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  const auto at = static_cast<std::uint32_t>(address);
  const BlockCounter::Block& block = engine->counter.block(
      at, size, [engine](std::uint32_t a, std::uint32_t s) { return engine->code(a, s); });
  const unsigned n = block.count;
  if (engine->counter.foundAny()) {
    bool watched = false;
    for (const WatchedInstruction& flagged : engine->counter.takeFound()) {
      if (flagged.kind != WatchKind::coprocessor && flagged.kind != WatchKind::multiWord)
        continue;  // found where the emulator stops at it
      engine->toWatch.push_back(flagged);
      watched = true;
    }
    if (watched) {
      // None of the block has run: it runs again, with its hooks, and is counted then.
      engine->restartBlock = Interval{at, at + size};
      uc_emu_stop(uc);
      return;
    }
  }
  // A debugged run counts each instruction instead, as it may stop inside a block.
  if (engine->debug != nullptr) return;
  // A replay runs the cycle a second time. A block with IT instructions new to the coverage runs
  // again with their hooks, and is counted then.
  if (engine->coverage != nullptr && !engine->tracing &&
      !engine->coverage->ran(
          at, size, [engine](std::uint32_t a, std::uint32_t s) { return engine->code(a, s); })) {
    engine->restartBlock = Interval{at, at + size};
    uc_emu_stop(uc);
    return;
  }
  const std::uint64_t before = engine->instructions;
  engine->instructions += n;
  if (engine->instructions > engine->countFrom && nearBudget(*engine, at, size, before)) return;
  // The replay checks each instruction as it comes instead.
  if (block.checks != 0 && !engine->tracing) checkAtEntry(*engine, block);
}

// On only while a faulting cycle is replayed: a hook on every instruction costs several times
// the emulation itself. It checks the multi-word accesses that the block hook checks at the
// blocks' entries in a normal run, here each at its instruction.
void onInstruction(uc_engine*, std::uint64_t address, std::uint32_t, void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  const auto at = static_cast<std::uint32_t>(address);
  engine->previousPc = engine->lastPc;
  engine->lastPc = at;
  const WatchedInstruction* flagged = engine->counter.watchedAt(at);
  if (flagged != nullptr && flagged->kind == WatchKind::multiWord) checkWatched(*engine, *flagged);
}

// On the watched instructions only, before each runs.
void onWatched(uc_engine*, std::uint64_t, std::uint32_t, void* data) {
  const auto* watch = static_cast<const Watch*>(data);
  checkWatched(*watch->engine, watch->instruction);
}

// On only in a replay, over the read-only parts of the pages that hold writable data.
void onWriteToCode(uc_engine*, uc_mem_type, std::uint64_t address, int, std::int64_t, void* data) {
  static_cast<Machine::Engine*>(data)->stopAtAccess(FaultKind::writeToCode,
                                                    static_cast<std::uint32_t>(address));
}

bool onInvalidAccess(uc_engine*, uc_mem_type type, std::uint64_t address, int, std::int64_t,
                     void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  const auto at = static_cast<std::uint32_t>(address);
  const std::uint32_t sp = engine->reg(UC_ARM_REG_SP);
  FaultKind kind = FaultKind::readOutside;
  const bool fetch = type == UC_MEM_FETCH_UNMAPPED || type == UC_MEM_FETCH_PROT;
  if (fetch) {
    kind = FaultKind::fetchOutside;
  } else if (type == UC_MEM_WRITE_PROT && at < kStackBase) {
    // The stack is writable: below it, only code and constant data are not.
    kind = FaultKind::writeToCode;
  } else if (sp < kStackBase || engine->inStackGuard(at)) {
    kind = FaultKind::stackOverflow;
  } else if (type == UC_MEM_WRITE_UNMAPPED || type == UC_MEM_WRITE_PROT) {
    kind = FaultKind::writeOutside;
  }
  if (fetch) {
    engine->stop(kind, at, at);
  } else {
    engine->stopAtAccess(kind, at);
  }
  return false;
}

// A fault after a branch, which only a replay with the instruction hook on places at the branch:
// `branch` is the instruction that ran last then.
void stopAfterBranch(Machine::Engine& engine, FaultKind kind, std::uint32_t target,
                     std::uint32_t branch) {
  if (engine.faulted) return;
  engine.stop(kind, target, target);
  if (engine.tracing) {
    engine.fault.branch = branch;
  } else {
    engine.pcInexact = true;
  }
}

void onInterrupt(uc_engine*, std::uint32_t number, void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  // The emulator raises an exception at its instruction, so PC is exact here.
  const std::uint32_t pc = engine->reg(UC_ARM_REG_PC);
  switch (number) {
    case kExceptionUndefined:
      engine->stop(FaultKind::undefinedInstruction, pc, pc);
      break;
    case kExceptionSupervisorCall:
      // The core reports it with PC past the 2-byte instruction.
      engine->stop(FaultKind::supervisorCall, pc, pc - 2);
      break;
    case kExceptionBreakpoint:
      engine->stop(FaultKind::breakpoint, pc, pc);
      break;
    case kExceptionInvalidState:
      engine->stop(FaultKind::branchWithoutThumb, pc, pc);
      break;
    case kExceptionPrefetchAbort:
      engine->stop(FaultKind::fetchOutside, pc, pc);
      break;
    case kExceptionReturn:
      // PC is the value without its lowest bit; the branch is the last instruction that ran.
      stopAfterBranch(*engine, FaultKind::exceptionReturn, pc | 1u, engine->lastPc);
      break;
    case kExceptionNoCoprocessor:
      engine->stop(FaultKind::coprocessor, pc, pc);
      break;
    default:
      engine->stop(FaultKind::exception, pc, pc);
      engine->fault.number = number;
      break;
  }
}

// On the IT instructions that the coverage counts: IT changes no flag, so its first condition
// holds or not as it does for the instruction after it.
void onConditional(uc_engine*, std::uint64_t, std::uint32_t, void* data) {
  const auto* watch = static_cast<const ConditionalWatch*>(data);
  Machine::Engine& engine = *watch->engine;
  if (engine.tracing || engine.coverage == nullptr) return;
  engine.coverage->conditionRan(
      watch->conditional.index,
      conditionPasses(watch->conditional.condition, engine.reg(UC_ARM_REG_XPSR)));
}

// Watches the watched instructions found since the last time; the blocks that hold them are
// translated again, with the hooks.
uc_err watchFound(Machine::Engine& engine) {
  for (const WatchedInstruction& flagged : engine.toWatch) {
    engine.watches.push_back(Watch{&engine, flagged});
    uc_hook hook = 0;
    const uc_err status =
        uc_hook_add(engine.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&onWatched),
                    &engine.watches.back(), flagged.address, flagged.address);
    if (status != UC_ERR_OK) return status;
  }
  engine.toWatch.clear();
  if (engine.coverage != nullptr) {
    for (const CoverageCounter::Conditional& conditional : engine.coverage->takeConditionals()) {
      engine.conditionals.push_back(ConditionalWatch{&engine, conditional});
      uc_hook hook = 0;
      const uc_err status =
          uc_hook_add(engine.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&onConditional),
                      &engine.conditionals.back(), conditional.address, conditional.address);
      if (status != UC_ERR_OK) return status;
    }
  }
  return UC_ERR_OK;
}

// The watched instruction that ends just before the address, when there is one.
const WatchedInstruction* watchedBefore(const Machine::Engine& engine, std::uint32_t address) {
  for (const std::uint32_t size : {2u, 4u}) {
    const WatchedInstruction* flagged = engine.counter.watchedAt(address - size);
    if (flagged != nullptr && flagged->size == size) return flagged;
  }
  return nullptr;
}

// Runs from the address until the entry function returns or a fault stops it. The emulator
// stops on its own after wfi (as if the run had ended), wfe and yield (as at an invalid
// instruction), with PC past the instruction: yield goes on, as on the core.
uc_err runFrom(Machine::Engine& engine, std::uint32_t begin) {
  uc_err status = uc_emu_start(engine.uc, begin | 1u, kReturnAddress, 0, 0);
  while (!engine.faulted) {
    if (engine.restartBlock) {
      const Interval block = *engine.restartBlock;
      engine.restartBlock.reset();
      status = watchFound(engine);
      if (status != UC_ERR_OK) return status;
      engine.dropBlocks(block);
      status = uc_emu_start(engine.uc, block.begin | 1u, kReturnAddress, 0, 0);
      continue;
    }
    if (engine.debugStopped) break;
    const std::uint32_t pc = engine.reg(UC_ARM_REG_PC);
    if (status == UC_ERR_INSN_INVALID && engine.inReturnPage(pc)) {
      // The udf there; the instruction hook has seen it unless its block was translated before.
      stopAfterBranch(engine, FaultKind::returnPageJump, pc,
                      engine.inReturnPage(engine.lastPc) ? engine.previousPc : engine.lastPc);
      break;
    }
    if ((status == UC_ERR_OK && pc == kReturnAddress) ||
        (status != UC_ERR_OK && status != UC_ERR_INSN_INVALID) ||
        (engine.reg(UC_ARM_REG_XPSR) & kThumbBit) == 0)
      break;
    const WatchedInstruction* flagged = watchedBefore(engine, pc);
    if (flagged == nullptr) break;
    if (flagged->kind == WatchKind::yield) {
      status = uc_emu_start(engine.uc, pc | 1u, kReturnAddress, 0, 0);
    } else if (flagged->kind == WatchKind::waitForInterrupt) {
      engine.stop(FaultKind::waitForInterrupt, flagged->address, flagged->address);
    } else if (flagged->kind == WatchKind::waitForEvent) {
      engine.stop(FaultKind::waitForEvent, flagged->address, flagged->address);
    } else {
      break;
    }
  }
  return status;
}

// The registers as a cycle starts: R0 to R12 zero, a fresh stack, LR the return address.
void prepareCycle(Machine::Engine& engine) {
  static int registers[] = {UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                            UC_ARM_REG_R4,  UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                            UC_ARM_REG_R8,  UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                            UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR};
  constexpr int kCount = sizeof registers / sizeof registers[0];
  std::uint32_t values[kCount] = {};
  values[13] = engine.stackTop;
  values[14] = kReturnAddress | 1u;
  void* pointers[kCount];
  for (int i = 0; i < kCount; ++i) pointers[i] = &values[i];
  uc_reg_write_batch(engine.uc, registers, pointers, kCount);
  engine.instructions = 0;
  engine.countFrom = engine.budget > kLoopWindow ? engine.budget - kLoopWindow : 0;
  if (!engine.lastBlocks.empty()) engine.lastBlocks.clear();
  engine.faulted = false;
  engine.pcInexact = false;
  engine.foreseen = false;
  engine.executed = 0;
}

// Calls the entry function with the registers as a cycle starts.
uc_err startCycle(Machine::Engine& engine) {
  prepareCycle(engine);
  return runFrom(engine, 0);
}

// Runs the cycle again from its start with the instruction hook on, which finds the instruction
// of a memory fault and the branch before a jump, and the write hook on the read-only parts of
// writable pages, which finds a store into them that the first run went past. The run is
// deterministic, so it ends in the same fault, or in that store; should it not, the first run's
// outcome stands. The memory is left as the replay left it, for stackUse().
uc_err replayCycle(Machine::Engine& engine, uc_err firstStatus, bool constantsChanged) {
  const bool firstFaulted = engine.faulted;
  const bool foreseen = engine.foreseen;
  const Fault first = engine.fault;
  uc_err status = firstStatus;
  uc_hook instructionHook = 0;
  std::vector<uc_hook> writeHooks;
  bool reproduced = false;
  // A hook takes effect in blocks translated after it is added or removed, so the program's
  // blocks are dropped both times (a flush of the whole cache would make the emulator touch all
  // of its code buffer, a gigabyte).
  if (engine.restore() &&
      uc_hook_add(engine.uc, &instructionHook, UC_HOOK_CODE,
                  reinterpret_cast<void*>(&onInstruction), &engine, 1, 0) == UC_ERR_OK) {
    for (const SavedRange& range : engine.constants) {
      uc_hook hook = 0;
      if (uc_hook_add(engine.uc, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&onWriteToCode),
                      &engine, range.address, range.address + range.bytes.size() - 1) == UC_ERR_OK)
        writeHooks.push_back(hook);
    }
    engine.dropAllBlocks();
    engine.tracing = true;
    status = startCycle(engine);
    engine.tracing = false;
    uc_hook_del(engine.uc, instructionHook);
    for (const uc_hook hook : writeHooks) uc_hook_del(engine.uc, hook);
    engine.dropAllBlocks();
    reproduced =
        engine.faulted && (foreseen ||
                           (firstFaulted && engine.fault.kind == first.kind &&
                            engine.fault.address == first.address) ||
                           (constantsChanged && engine.fault.kind == FaultKind::writeToCode));
  }
  if (!reproduced) {
    engine.faulted = firstFaulted;
    engine.fault = first;
    status = firstStatus;
  }
  return status;
}

}  // namespace

Machine::Machine(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
// Defined here because unique_ptr needs the complete Engine, which the header only declares.
Machine::~Machine() = default;

bool Machine::create(const ElfProgram& program, std::uint32_t stackSize, std::uint64_t budget,
                     std::unique_ptr<Machine>* machine, std::string* error) {
  auto engine = std::make_unique<Engine>();
  engine->stackSize = stackSize;
  engine->stackTop = kStackBase + stackSize;
  engine->budget = budget;
  engine->fault.stackSize = stackSize;
  if (!engine->counter.usable()) {
    *error = msg::kDecoderCannotOpen;
    return false;
  }
  uc_err status =
      uc_open(UC_ARCH_ARM, static_cast<uc_mode>(UC_MODE_THUMB | UC_MODE_MCLASS), &engine->uc);
  if (status != UC_ERR_OK) {
    *error = msg::emulatorCannotOpen(uc_strerror(status));
    return false;
  }
  uc_engine* uc = engine->uc;
  // The default M-class core is another one; the model must be chosen before anything runs.
  status = uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M4);
  std::size_t pageSize = 0;
  if (status == UC_ERR_OK) status = uc_query(uc, UC_QUERY_PAGE_SIZE, &pageSize);
  const auto page = static_cast<std::uint32_t>(pageSize == 0 ? 1024 : pageSize);
  engine->page = page;

  // Each section on the pages that hold it, and nothing between them, so that an access into a
  // hole faults and memory follows what the sections need.
  std::vector<Interval> pages;
  std::vector<Interval> writablePages;
  std::vector<Interval> readOnly;
  for (const MemorySection& section : program.sections) {
    if (section.size == 0) continue;
    const std::uint64_t end = std::uint64_t{section.address} + section.size;
    if (end > kStackBase - kStackGuard) {
      *error = msg::sectionInStackGuard(section.name, section.address, kStackBase - kStackGuard);
      return false;
    }
    const Interval bytes{section.address, static_cast<std::uint32_t>(end)};
    const Interval held{section.address / page * page, roundUp(bytes.end, page)};
    pages.push_back(held);
    if (section.writable) {
      writablePages.push_back(held);
    } else {
      readOnly.push_back(bytes);
    }
  }
  engine->mapped = joined(pages);
  writablePages = joined(writablePages);
  readOnly = joined(readOnly);
  engine->programEnd = engine->mapped.empty() ? 0 : engine->mapped.back().end;
  for (const Interval& run : engine->mapped)
    if (status == UC_ERR_OK) status = uc_mem_map(uc, run.begin, run.end - run.begin, UC_PROT_ALL);
  if (status == UC_ERR_OK)
    status = uc_mem_map(uc, kStackBase, roundUp(stackSize, page), UC_PROT_READ | UC_PROT_WRITE);
  if (status == UC_ERR_OK) status = uc_mem_map(uc, kReturnAddress, page, UC_PROT_EXEC);
  if (status == UC_ERR_OK) {
    const std::vector<std::uint16_t> undefined(page / 2, kUndefined);
    status = uc_mem_write(uc, kReturnAddress, undefined.data(), page);
  }
  for (const MemorySection& section : program.sections) {
    if (!section.hasBytes || section.size == 0 || status != UC_ERR_OK) continue;
    if (std::uint64_t{section.address} + section.size > program.binary.size()) continue;
    status =
        uc_mem_write(uc, section.address, program.binary.data() + section.address, section.size);
  }
  const auto loaded = [&program](const Interval& range) {
    std::vector<unsigned char> bytes(range.end - range.begin, 0);
    const std::size_t end = std::min<std::size_t>(range.end, program.binary.size());
    if (range.begin < end)
      std::copy(program.binary.data() + range.begin, program.binary.data() + end, bytes.begin());
    return bytes;
  };
  // Code runs from the read-only pages at 0; blocks anywhere else are rare and go to the slow
  // table.
  std::uint32_t codeEnd = 0;
  for (const Interval& range : readOnly) {
    if (range.begin / page * page > roundUp(codeEnd, page)) break;
    codeEnd = range.end;
  }
  for (const Interval& range : readOnly) {
    const Interval held{range.begin / page * page, roundUp(range.end, page)};
    for (const Interval& piece : within(held, writablePages, false))
      if (status == UC_ERR_OK)
        status =
            uc_mem_protect(uc, piece.begin, piece.end - piece.begin, UC_PROT_READ | UC_PROT_EXEC);
    for (const Interval& piece : within(range, writablePages, true))
      engine->constants.push_back(SavedRange{piece.begin, loaded(piece)});
  }
  std::vector<std::uint32_t> fill(stackSize / 4, kStackFill);
  if (status == UC_ERR_OK) status = uc_mem_write(uc, kStackBase, fill.data(), stackSize);
  engine->counter.reserve(codeEnd);
  engine->codeEnd = codeEnd;
  for (const Interval& run : writablePages)
    engine->writable.push_back(
        SavedRange{run.begin, std::vector<unsigned char>(run.end - run.begin)});
  engine->writable.push_back(
      SavedRange{kStackBase, std::vector<unsigned char>(roundUp(stackSize, page))});

  uc_hook hook = 0;
  void* data = engine.get();
  if (status == UC_ERR_OK)
    // Bounded to where code can run: the emulator calls a hook over all addresses at a
    // quarter of the cost of the whole emulation again.
    status = uc_hook_add(uc, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&onBlock), data, 0,
                         engine->programEnd - 1);
  if (status == UC_ERR_OK)
    status = uc_hook_add(uc, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(&onInvalidAccess),
                         data, 1, 0);
  if (status == UC_ERR_OK)
    status =
        uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&onInterrupt), data, 1, 0);
  if (status != UC_ERR_OK) {
    *error = msg::emulatorCannotSetUp(uc_strerror(status));
    return false;
  }
  machine->reset(new Machine(std::move(engine)));
  return true;
}

bool Machine::write(std::uint32_t address, const void* bytes, std::size_t size) {
  return uc_mem_write(engine_->uc, address, bytes, size) == UC_ERR_OK;
}

bool Machine::read(std::uint32_t address, void* bytes, std::size_t size) {
  return uc_mem_read(engine_->uc, address, bytes, size) == UC_ERR_OK;
}

namespace {

// How a cycle's run ended, from the emulator's status and the engine's fault.
CycleOutcome outcomeOf(Machine::Engine& engine, uc_err status, std::uint64_t instructions) {
  CycleOutcome outcome;
  outcome.instructions = instructions;
  if (engine.faulted) {
    outcome.fault = engine.fault;
    engine.captureStack(&outcome.fault);
    return outcome;
  }
  if (status != UC_ERR_OK) {
    engine.captureRegisters(engine.reg(UC_ARM_REG_PC));
    outcome.fault = engine.fault;
    outcome.fault.kind = FaultKind::engineError;
    outcome.fault.number = status;
    outcome.fault.pc = engine.reg(UC_ARM_REG_PC);
    outcome.fault.lr = engine.reg(UC_ARM_REG_LR);
    outcome.fault.sp = engine.reg(UC_ARM_REG_SP);
    outcome.fault.address = outcome.fault.pc;
    engine.captureStack(&outcome.fault);
    // The emulator stops at an instruction it cannot run: an undefined one, or any at all after a
    // branch that cleared the Thumb bit, which a Cortex-M cannot leave.
    if (status == UC_ERR_INSN_INVALID)
      outcome.fault.kind = (engine.reg(UC_ARM_REG_XPSR) & kThumbBit) != 0
                               ? FaultKind::undefinedInstruction
                               : FaultKind::branchWithoutThumb;
    return outcome;
  }
  if (engine.reg(UC_ARM_REG_PC) != kReturnAddress) {
    // Stopped for a reason of the emulator's own, without an error.
    engine.captureRegisters(engine.reg(UC_ARM_REG_PC));
    outcome.fault = engine.fault;
    outcome.fault.kind = FaultKind::engineError;
    outcome.fault.number = status;
    outcome.fault.pc = engine.reg(UC_ARM_REG_PC);
    outcome.fault.address = outcome.fault.pc;
    engine.captureStack(&outcome.fault);
    return outcome;
  }
  outcome.returned = true;
  return outcome;
}

}  // namespace

CycleOutcome Machine::runCycle() {
  Engine& engine = *engine_;
  const bool saved = engine.snapshot();
  uc_err status = startCycle(engine);
  if (engine.coverage != nullptr)
    engine.coverage->cycleEnded(!engine.faulted && status == UC_ERR_OK &&
                                engine.reg(UC_ARM_REG_PC) == kReturnAddress);
  const std::uint64_t instructions = engine.instructions;
  const bool constantsChanged = engine.constantsChanged();
  if (saved && (constantsChanged || (engine.faulted && engine.pcInexact)))
    status = replayCycle(engine, status, constantsChanged);
  return outcomeOf(engine, status, instructions);
}

void Machine::countCoverage(CoverageCounter* counter) {
  engine_->coverage = counter;
  if (counter != nullptr) counter->reserve(engine_->codeEnd);
}

std::uint32_t Machine::stackUse() {
  std::vector<std::uint32_t> words(engine_->stackSize / 4);
  if (!read(kStackBase, words.data(), engine_->stackSize)) return 0;
  // Upward from the lowest word: in an 8192-byte stack, a first changed word at i = 2000 gives
  // 8192 - 8000 = 192. Untouched gaps above it count as used.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] != kStackFill) return engine_->stackSize - static_cast<std::uint32_t>(4 * i);
  return 0;
}

namespace {

// How often a running debugged cycle asks whether the client wants it stopped.
constexpr std::uint64_t kInterruptPoll = 4096;

// The registers by the debugger's numbers.
constexpr int kDebugRegisters[] = {
    UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, UC_ARM_REG_R4,  UC_ARM_REG_R5,
    UC_ARM_REG_R6,  UC_ARM_REG_R7, UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
    UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR, UC_ARM_REG_PC, UC_ARM_REG_XPSR};

std::optional<DebugStop> debugStopAt(Machine::Engine& engine, std::uint32_t at) {
  DebugControl& control = *engine.debug;
  if (control.stopAt && engine.executed >= *control.stopAt) return DebugStop::target;
  if (control.ignorePoints) return std::nullopt;
  if (control.pendingWatch) return DebugStop::watchpoint;
  if (control.breakpoints.count(at) != 0) return DebugStop::breakpoint;
  if (control.interrupted && engine.executed % kInterruptPoll == kInterruptPoll - 1 &&
      control.interrupted())
    return DebugStop::interrupt;
  return std::nullopt;
}

// On every instruction of a debugged run, before it runs: stops where the control says (the
// emulator then leaves the instruction unrun), else counts it against the budget.
void onDebugInstruction(uc_engine* uc, std::uint64_t address, std::uint32_t, void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  // A block about to run again with its watches has not run.
  if (engine->restartBlock || engine->faulted) return;
  const auto at = static_cast<std::uint32_t>(address);
  if (!engine->resuming) {
    if (const std::optional<DebugStop> why = debugStopAt(*engine, at)) {
      engine->debug->stopped = *why;
      engine->debugStopped = true;
      uc_emu_stop(uc);
      return;
    }
  }
  engine->resuming = false;
  onInstruction(uc, address, 0, data);
  if (engine->faulted) return;
  ++engine->executed;
  if (++engine->instructions > engine->budget) {
    engine->stop(FaultKind::budget, at, at);
    engine->fault.number = engine->budget;
  }
}

void onDebugAccess(uc_engine*, uc_mem_type type, std::uint64_t address, int size, std::int64_t,
                   void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  DebugControl& control = *engine->debug;
  if (control.ignorePoints || control.pendingWatch) return;
  const bool write = type == UC_MEM_WRITE;
  for (const DebugControl::Watchpoint& w : control.watchpoints) {
    if (write ? !w.write : !w.read) continue;
    if (address + static_cast<std::uint64_t>(size) <= w.address ||
        address >= std::uint64_t{w.address} + w.length)
      continue;
    control.pendingWatch = true;
    control.watchAddress = w.address;
    control.watchWrite = write;
    return;
  }
}

}  // namespace

bool Machine::enableDebugging(DebugControl* control, std::string* error) {
  Engine& engine = *engine_;
  engine.debug = control;
  engine.tracing = true;  // faults at their instruction, found as the run goes
  uc_hook hook = 0;
  uc_err status = uc_hook_add(engine.uc, &hook, UC_HOOK_CODE,
                              reinterpret_cast<void*>(&onDebugInstruction), &engine, 1, 0);
  if (status == UC_ERR_OK)
    status = uc_hook_add(engine.uc, &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                         reinterpret_cast<void*>(&onDebugAccess), &engine, 1, 0);
  for (const SavedRange& range : engine.constants)
    if (status == UC_ERR_OK)
      status =
          uc_hook_add(engine.uc, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&onWriteToCode),
                      &engine, range.address, range.address + range.bytes.size() - 1);
  if (status != UC_ERR_OK) {
    *error = std::string("the emulator cannot be set up: ") + uc_strerror(status);
    return false;
  }
  engine.dropAllBlocks();
  return true;
}

void Machine::beginCycle() {
  engine_->snapshot();
  prepareCycle(*engine_);
  // The entry function is at 0; the Thumb bit keeps the core in Thumb state.
  const std::uint32_t entry = 1;
  uc_reg_write(engine_->uc, UC_ARM_REG_PC, &entry);
  engine_->resuming = false;
}

CycleOutcome Machine::resume(bool* stopped) {
  Engine& engine = *engine_;
  engine.debugStopped = false;
  engine.debug->stopped = DebugStop::none;
  engine.debug->pendingWatch = false;
  engine.resuming = true;
  const uc_err status = runFrom(engine, engine.reg(UC_ARM_REG_PC));
  engine.resuming = false;
  *stopped = engine.debugStopped && !engine.faulted;
  if (*stopped) return CycleOutcome();
  return outcomeOf(engine, status, engine.instructions);
}

std::uint64_t Machine::executed() const { return engine_->executed; }

bool Machine::readRegister(unsigned number, std::uint32_t* value) {
  if (number >= sizeof kDebugRegisters / sizeof kDebugRegisters[0]) return false;
  return uc_reg_read(engine_->uc, kDebugRegisters[number], value) == UC_ERR_OK;
}

bool Machine::writeRegister(unsigned number, std::uint32_t value) {
  if (number >= sizeof kDebugRegisters / sizeof kDebugRegisters[0]) return false;
  // The core runs Thumb code only: PC is written with the Thumb bit, which keeps it so.
  if (kDebugRegisters[number] == UC_ARM_REG_PC) value |= 1u;
  return uc_reg_write(engine_->uc, kDebugRegisters[number], &value) == UC_ERR_OK;
}

bool Machine::saveMemory(std::vector<unsigned char>* bytes) {
  bytes->clear();
  std::vector<unsigned char> piece;
  for (const SavedRange& range : engine_->writable) {
    piece.resize(range.bytes.size());
    if (uc_mem_read(engine_->uc, range.address, piece.data(), piece.size()) != UC_ERR_OK)
      return false;
    bytes->insert(bytes->end(), piece.begin(), piece.end());
  }
  return true;
}

bool Machine::restoreMemory(const std::vector<unsigned char>& bytes) {
  std::size_t at = 0;
  for (const SavedRange& range : engine_->writable) {
    if (at + range.bytes.size() > bytes.size()) return false;
    if (uc_mem_write(engine_->uc, range.address, bytes.data() + at, range.bytes.size()) !=
        UC_ERR_OK)
      return false;
    at += range.bytes.size();
  }
  return true;
}

}  // namespace vmmsim
