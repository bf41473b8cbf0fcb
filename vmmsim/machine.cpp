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

// Memory that a cycle may change, as it was when the cycle started.
struct SavedRange {
  std::uint32_t address = 0;
  std::vector<unsigned char> bytes;
};

struct Machine::Engine {
  uc_engine* uc = nullptr;
  std::uint32_t stackSize = 0;
  std::uint32_t stackTop = 0;
  std::uint32_t mappedEnd = 0;
  std::uint64_t budget = 0;
  std::uint64_t instructions = 0;
  bool faulted = false;
  // The memory hooks see the start of the translated block as PC; only a replay with the
  // instruction hook on knows the instruction.
  bool pcInexact = false;
  bool tracing = false;      // the instruction hook is on
  std::uint32_t lastPc = 0;  // of the instruction running now, while tracing
  Fault fault;
  BlockCounter counter;
  std::vector<unsigned char> scratch;
  std::vector<SavedRange> writable;  // the program's writable memory and the stack
  // Code and constant data are mapped without write permission, so that a store there costs
  // nothing until it happens (a write hook, even on a small range, would slow every store). The
  // page that holds their end holds writable data too: its read-only part is compared after each
  // cycle instead, and a replay with the write hook on finds the store.
  std::uint32_t readOnlyEnd = 0;
  SavedRange constantTail;  // as loaded
  std::vector<unsigned char> tailNow;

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
    fault.lr = reg(UC_ARM_REG_LR);
    fault.sp = reg(UC_ARM_REG_SP);
    uc_emu_stop(uc);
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
    if (!constantTail.bytes.empty() &&
        uc_mem_write(uc, constantTail.address, constantTail.bytes.data(),
                     constantTail.bytes.size()) != UC_ERR_OK)
      return false;
    for (const SavedRange& range : writable)
      if (uc_mem_write(uc, range.address, range.bytes.data(), range.bytes.size()) != UC_ERR_OK)
        return false;
    return true;
  }

  bool constantTailChanged() {
    if (constantTail.bytes.empty()) return false;
    return uc_mem_read(uc, constantTail.address, tailNow.data(), tailNow.size()) != UC_ERR_OK ||
           tailNow != constantTail.bytes;
  }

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
  if (engine->instructions > engine->budget && !engine->faulted) {
    // The instruction past the budget, found within the block.
    const std::uint32_t pc =
        engine->counter.instructionAddress(at, engine->code(at, size), engine->budget - before);
    engine->stop(FaultKind::budget, pc, pc);
    engine->fault.number = engine->budget;
  }
}

// On only while a faulting cycle is replayed: a hook on every instruction costs several times
// the emulation itself.
void onInstruction(uc_engine*, std::uint64_t address, std::uint32_t, void* data) {
  static_cast<Machine::Engine*>(data)->lastPc = static_cast<std::uint32_t>(address);
}

// On only in a replay, over the read-only part of the page where writable data begins.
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
  } else if (type == UC_MEM_WRITE_PROT && at < engine->readOnlyEnd) {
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
    default:
      engine->stop(FaultKind::exception, pc, pc);
      engine->fault.number = number;
      break;
  }
}

// Calls the entry function with the registers as a cycle starts: R0 to R12 zero, a fresh stack.
uc_err startCycle(Machine::Engine& engine) {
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
  engine.faulted = false;
  engine.pcInexact = false;
  return uc_emu_start(engine.uc, 0 | 1, kReturnAddress, 0, 0);
}

// Runs the cycle again from its start with the instruction hook on, which finds the instruction
// of a memory fault, and the write hook on the read-only tail, which finds a store into it that
// the first run went past. The run is deterministic, so it ends in the same fault, or in that
// store; should it not, the first run's outcome stands. The memory is left as the replay left it,
// for stackUse().
uc_err replayCycle(Machine::Engine& engine, uc_err firstStatus, bool tailChanged) {
  const bool firstFaulted = engine.faulted;
  const Fault first = engine.fault;
  uc_err status = firstStatus;
  uc_hook instructionHook = 0;
  uc_hook writeHook = 0;
  bool reproduced = false;
  const SavedRange& tail = engine.constantTail;
  // A hook takes effect in blocks translated after it is added or removed, so the program's
  // blocks are dropped both times (a flush of the whole cache would make the emulator touch all
  // of its code buffer, a gigabyte).
  if (engine.restore() &&
      uc_hook_add(engine.uc, &instructionHook, UC_HOOK_CODE,
                  reinterpret_cast<void*>(&onInstruction), &engine, 1, 0) == UC_ERR_OK) {
    if (!tail.bytes.empty())
      uc_hook_add(engine.uc, &writeHook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&onWriteToCode),
                  &engine, tail.address, tail.address + tail.bytes.size() - 1);
    uc_ctl_remove_cache(engine.uc, 0, engine.mappedEnd);
    engine.tracing = true;
    status = startCycle(engine);
    engine.tracing = false;
    uc_hook_del(engine.uc, instructionHook);
    if (writeHook != 0) uc_hook_del(engine.uc, writeHook);
    uc_ctl_remove_cache(engine.uc, 0, engine.mappedEnd);
    reproduced = engine.faulted && ((firstFaulted && engine.fault.kind == first.kind &&
                                     engine.fault.address == first.address) ||
                                    (tailChanged && engine.fault.kind == FaultKind::writeToCode));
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
Machine::~Machine() = default;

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
  const auto page = static_cast<std::uint32_t>(pageSize == 0 ? 1024 : pageSize);
  engine->mappedEnd = roundUp(program.memoryEnd, page);
  engine->readOnlyEnd = program.readOnlyEnd;
  const std::uint32_t protectedEnd = program.readOnlyEnd / page * page;
  if (status == UC_ERR_OK) status = uc_mem_map(uc, 0, engine->mappedEnd, UC_PROT_ALL);
  if (status == UC_ERR_OK)
    status = uc_mem_map(uc, kStackBase, roundUp(stackSize, page), UC_PROT_READ | UC_PROT_WRITE);
  if (status == UC_ERR_OK) status = uc_mem_map(uc, kReturnAddress, page, UC_PROT_EXEC);
  std::vector<unsigned char> memory(program.memoryEnd, 0);
  std::copy(program.binary.begin(), program.binary.end(), memory.begin());
  if (status == UC_ERR_OK) status = uc_mem_write(uc, 0, memory.data(), memory.size());
  if (status == UC_ERR_OK && protectedEnd > 0)
    status = uc_mem_protect(uc, 0, protectedEnd, UC_PROT_READ | UC_PROT_EXEC);
  engine->constantTail.address = protectedEnd;
  engine->constantTail.bytes.assign(memory.begin() + protectedEnd,
                                    memory.begin() + program.readOnlyEnd);
  engine->tailNow.resize(engine->constantTail.bytes.size());
  std::vector<std::uint32_t> fill(stackSize / 4, kStackFill);
  if (status == UC_ERR_OK) status = uc_mem_write(uc, kStackBase, fill.data(), stackSize);
  // Code runs from the read-only range; blocks anywhere else are rare and go to the slow table.
  engine->counter.reserve(program.readOnlyEnd);
  if (engine->mappedEnd > program.readOnlyEnd)
    engine->writable.push_back(SavedRange{
        program.readOnlyEnd, std::vector<unsigned char>(engine->mappedEnd - program.readOnlyEnd)});
  engine->writable.push_back(
      SavedRange{kStackBase, std::vector<unsigned char>(roundUp(stackSize, page))});

  uc_hook hook = 0;
  void* data = engine.get();
  if (status == UC_ERR_OK)
    // Bounded to where code can run: the emulator calls a hook over all addresses at a
    // quarter of the cost of the whole emulation again.
    status = uc_hook_add(uc, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&onBlock), data, 0,
                         engine->mappedEnd - 1);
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
  const bool saved = engine.snapshot();
  uc_err status = startCycle(engine);
  const std::uint64_t instructions = engine.instructions;
  const bool tailChanged = engine.constantTailChanged();
  if (saved && (tailChanged || (engine.faulted && engine.pcInexact)))
    status = replayCycle(engine, status, tailChanged);
  CycleOutcome outcome;
  outcome.instructions = instructions;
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
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] != kStackFill) return engine_->stackSize - static_cast<std::uint32_t>(4 * i);
  return 0;
}

}  // namespace vmmsim
