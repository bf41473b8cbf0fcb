/*
 * Runs the program on a Unicorn Cortex-M4, one call of the entry function per cycle, and turns an
 * early end into a Fault. Machine::create maps memory and registers hooks, which share one Engine
 * through their data pointer; runCycle resets registers and counters, starts the emulator and
 * reads the outcome from that Engine. Blocks are counted against the budget as they are entered,
 * and the first fault recorded in a cycle is the one reported. Memory is not reset between cycles,
 * so the program's data and the stack marks carry over.
 */
#include "machine.h"

#include <unicorn/unicorn.h>

#include <vector>

#include "block_counter.h"

namespace vmmsim {

namespace {

// Where the entry function returns to: LR holds it with the Thumb bit, and reaching it ends the
// cycle. Its page may be executed but neither read nor written.
constexpr std::uint32_t kReturnAddress = 0x30000000;
constexpr std::uint32_t kStackFill = 0x5AA5A55Au;

// Processor exception numbers as the emulator reports them to an interrupt hook.
constexpr std::uint32_t kExceptionUndefined = 1;
constexpr std::uint32_t kExceptionSupervisorCall = 2;
constexpr std::uint32_t kExceptionPrefetchAbort = 3;
constexpr std::uint32_t kExceptionBreakpoint = 7;
constexpr std::uint32_t kExceptionInvalidState = 18;
constexpr std::uint32_t kThumbBit = 1u << 24;  // of xPSR

std::uint32_t roundUp(std::uint32_t value, std::uint32_t unit) {
  return (value + unit - 1) / unit * unit;
}

}  // namespace

// The hooks hold a raw pointer to this object, so it must stay at one address; moving the owning
// unique_ptr into Machine leaves it there.
struct Machine::Engine {
  uc_engine* uc = nullptr;
  std::uint32_t stackSize = 0;
  std::uint32_t stackTop = 0;
  std::uint32_t mappedEnd = 0;
  std::uint64_t budget = 0;
  // Grows by whole blocks on entry, so after a fault inside a block it includes the instructions
  // that did not run.
  std::uint64_t instructions = 0;
  bool faulted = false;
  std::uint32_t lastPc = 0;  // of the instruction running now
  Fault fault;
  BlockCounter counter;
  std::vector<unsigned char> scratch;

  ~Engine() {
    if (uc != nullptr) uc_close(uc);
  }

  std::uint32_t reg(int id) {
    std::uint32_t value = 0;
    uc_reg_read(uc, id, &value);
    return value;
  }

  void stop(FaultKind kind, std::uint32_t address) {
    // Later reports in the same cycle are dropped, so a follow-up cannot hide the cause.
    if (faulted) return;
    faulted = true;
    fault.kind = kind;
    fault.address = address;
    fault.pc = lastPc;
    fault.lr = reg(UC_ARM_REG_LR);
    fault.sp = reg(UC_ARM_REG_SP);
    uc_emu_stop(uc);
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

void onBlock(uc_engine*, std::uint64_t address, std::uint32_t size, void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  const auto at = static_cast<std::uint32_t>(address);
  const unsigned n = engine->counter.count(
      at, size, [engine](std::uint32_t a, std::uint32_t s) { return engine->code(a, s); });
  const std::uint64_t before = engine->instructions;
  engine->instructions += n;
  // With a budget of 100, 97 instructions before and 5 in this block, the total becomes 102, and 3
  // of the block still fit.
  if (engine->instructions > engine->budget && !engine->faulted) {
    // The instruction past the budget, found within the block.
    const std::uint32_t pc =
        engine->counter.instructionAddress(at, engine->code(at, size), engine->budget - before);
    engine->stop(FaultKind::budget, pc);
    // stop recorded lastPc, which the instruction hook has not yet moved into this block.
    engine->fault.pc = pc;
    engine->fault.number = engine->budget;
  }
}

// Only memory hooks need it: the emulator's PC there is the start of the block.
void onInstruction(uc_engine*, std::uint64_t address, std::uint32_t, void* data) {
  static_cast<Machine::Engine*>(data)->lastPc = static_cast<std::uint32_t>(address);
}

void onWriteToCode(uc_engine*, uc_mem_type, std::uint64_t address, int, std::int64_t, void* data) {
  static_cast<Machine::Engine*>(data)->stop(FaultKind::writeToCode,
                                            static_cast<std::uint32_t>(address));
}

bool onInvalidAccess(uc_engine*, uc_mem_type type, std::uint64_t address, int, std::int64_t,
                     void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  const auto at = static_cast<std::uint32_t>(address);
  const std::uint32_t sp = engine->reg(UC_ARM_REG_SP);
  FaultKind kind = FaultKind::readOutside;
  const bool fetch = type == UC_MEM_FETCH_UNMAPPED || type == UC_MEM_FETCH_PROT;
  // Fetches are sorted out first, whatever the stack pointer. A data access counts as stack
  // overflow if SP has left the stack or the address is just below it: a store to 0x1FFFFFF0 does,
  // even with SP at 0x20000008.
  if (fetch) {
    kind = FaultKind::fetchOutside;
  } else if (sp < kStackBase || engine->inStackGuard(at)) {
    kind = FaultKind::stackOverflow;
  } else if (type == UC_MEM_WRITE_UNMAPPED || type == UC_MEM_WRITE_PROT) {
    kind = FaultKind::writeOutside;
  }
  engine->stop(kind, at);
  // lastPc is an instruction that ran before; a failed fetch is reported at its target address.
  if (fetch) engine->fault.pc = at;
  // False tells Unicorn that the access was not repaired, which ends the run.
  return false;
}

void onInterrupt(uc_engine*, std::uint32_t number, void* data) {
  auto* engine = static_cast<Machine::Engine*>(data);
  const std::uint32_t pc = engine->reg(UC_ARM_REG_PC);
  // stop copies lastPc into the fault, so it has to be set first.
  engine->lastPc = pc;
  switch (number) {
    case kExceptionUndefined:
      engine->stop(FaultKind::undefinedInstruction, pc);
      break;
    case kExceptionSupervisorCall:
      engine->stop(FaultKind::supervisorCall, pc);
      // The core reports it with PC past the 2-byte instruction.
      engine->fault.pc = pc - 2;
      break;
    case kExceptionBreakpoint:
      engine->stop(FaultKind::breakpoint, pc);
      break;
    case kExceptionInvalidState:
      engine->stop(FaultKind::branchWithoutThumb, pc);
      break;
    case kExceptionPrefetchAbort:
      engine->stop(FaultKind::fetchOutside, pc);
      break;
    default:
      engine->stop(FaultKind::exception, pc);
      engine->fault.number = number;
      break;
  }
}

}  // namespace

Machine::Machine(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
// Defined here because unique_ptr needs the complete Engine, which the header only declares.
Machine::~Machine() = default;

// Each step from choosing the model on runs only while status is good, so one test at the end
// covers them; on failure the local engine closes the emulator as it goes out of scope.
bool Machine::create(const ElfProgram& program, std::uint32_t stackSize, std::uint64_t budget,
                     std::unique_ptr<Machine>* machine, std::string* error) {
  auto engine = std::make_unique<Engine>();
  engine->stackSize = stackSize;
  engine->stackTop = kStackBase + stackSize;
  engine->budget = budget;
  engine->fault.stackSize = stackSize;
  if (!engine->counter.usable()) {
    *error = "the instruction decoder (Capstone) cannot be opened";
    return false;
  }
  uc_err status =
      uc_open(UC_ARCH_ARM, static_cast<uc_mode>(UC_MODE_THUMB | UC_MODE_MCLASS), &engine->uc);
  if (status != UC_ERR_OK) {
    *error = std::string("the emulator cannot be opened: ") + uc_strerror(status);
    return false;
  }
  uc_engine* uc = engine->uc;
  // The default M-class core is another one; the model must be chosen before anything runs.
  status = uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M4);
  std::size_t pageSize = 0;
  if (status == UC_ERR_OK) status = uc_query(uc, UC_QUERY_PAGE_SIZE, &pageSize);
  // The fallback also keeps roundUp from dividing by 0 when the query was skipped or failed.
  const auto page = static_cast<std::uint32_t>(pageSize == 0 ? 1024 : pageSize);
  engine->mappedEnd = roundUp(program.memoryEnd, page);
  // Writable as a whole, since protection works by page; the write hook guards the bytes below
  // readOnlyEnd.
  if (status == UC_ERR_OK) status = uc_mem_map(uc, 0, engine->mappedEnd, UC_PROT_ALL);
  if (status == UC_ERR_OK)
    status = uc_mem_map(uc, kStackBase, roundUp(stackSize, page), UC_PROT_READ | UC_PROT_WRITE);
  if (status == UC_ERR_OK) status = uc_mem_map(uc, kReturnAddress, page, UC_PROT_EXEC);
  // Bytes past the loadable ones stay 0, which is .bss; the copy needs memoryEnd to be at least
  // the binary's size.
  std::vector<unsigned char> memory(program.memoryEnd, 0);
  std::copy(program.binary.begin(), program.binary.end(), memory.begin());
  if (status == UC_ERR_OK) status = uc_mem_write(uc, 0, memory.data(), memory.size());
  std::vector<std::uint32_t> fill(stackSize / 4, kStackFill);
  if (status == UC_ERR_OK) status = uc_mem_write(uc, kStackBase, fill.data(), stackSize);
  engine->counter.reserve(engine->mappedEnd);

  uc_hook hook = 0;
  void* data = engine.get();
  // Begin 1 with end 0, an empty range, is Unicorn's way to hook every address.
  if (status == UC_ERR_OK)
    status = uc_hook_add(uc, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&onBlock), data, 1, 0);
  if (status == UC_ERR_OK)
    status =
        uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&onInstruction), data, 1, 0);
  if (status == UC_ERR_OK && program.readOnlyEnd > 0)
    status = uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&onWriteToCode),
                         data, 0, program.readOnlyEnd - 1);
  if (status == UC_ERR_OK)
    status = uc_hook_add(uc, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(&onInvalidAccess),
                         data, 1, 0);
  if (status == UC_ERR_OK)
    status =
        uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&onInterrupt), data, 1, 0);
  if (status != UC_ERR_OK) {
    *error = std::string("the emulator cannot be set up: ") + uc_strerror(status);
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

CycleOutcome Machine::runCycle() {
  Engine& engine = *engine_;
  static int registers[] = {UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                            UC_ARM_REG_R4,  UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                            UC_ARM_REG_R8,  UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                            UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR};
  constexpr int kCount = sizeof registers / sizeof registers[0];
  std::uint32_t values[kCount] = {};
  // Positions 13 and 14 are SP and LR in the list above; the other registers start from 0.
  values[13] = engine.stackTop;
  values[14] = kReturnAddress | 1u;
  void* pointers[kCount];
  for (int i = 0; i < kCount; ++i) pointers[i] = &values[i];
  uc_reg_write_batch(engine.uc, registers, pointers, kCount);
  engine.instructions = 0;
  engine.faulted = false;
  // Bit 0 selects Thumb state at address 0. Zero for timeout and count means no limit there, so
  // the budget in onBlock is what ends an endless loop.
  const uc_err status = uc_emu_start(engine.uc, 0 | 1, kReturnAddress, 0, 0);
  CycleOutcome outcome;
  outcome.instructions = engine.instructions;
  // Asked before status, because a hook that stopped the run knows the cause more exactly than
  // Unicorn's code.
  if (engine.faulted) {
    outcome.fault = engine.fault;
    return outcome;
  }
  if (status != UC_ERR_OK) {
    outcome.fault = engine.fault;
    outcome.fault.kind = FaultKind::engineError;
    outcome.fault.number = status;
    outcome.fault.pc = engine.reg(UC_ARM_REG_PC);
    outcome.fault.lr = engine.reg(UC_ARM_REG_LR);
    outcome.fault.sp = engine.reg(UC_ARM_REG_SP);
    outcome.fault.address = outcome.fault.pc;
    // The emulator stops at an instruction it cannot run: an undefined one, or any at all after a
    // branch that cleared the Thumb bit, which a Cortex-M cannot leave.
    if (status == UC_ERR_INSN_INVALID)
      outcome.fault.kind = (engine.reg(UC_ARM_REG_XPSR) & kThumbBit) != 0
                               ? FaultKind::undefinedInstruction
                               : FaultKind::branchWithoutThumb;
    return outcome;
  }
  outcome.returned = true;
  return outcome;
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

}  // namespace vmmsim
