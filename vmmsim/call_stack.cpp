#include "call_stack.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <libelf.h>

#include <cstdlib>
#include <new>
#include <optional>

namespace vmmsim {

namespace {

constexpr std::size_t kSp = 13;
constexpr std::size_t kLr = 14;
constexpr std::uint32_t kThumb = 1;

// A DWARF expression of the simple kinds that call-frame rules use: a register plus an offset,
// the CFA plus an offset, and constants, optionally a value rather than a location.
struct Evaluated {
  std::uint32_t number = 0;
  bool isValue = false;  // else a location to read
};

std::optional<Evaluated> evaluate(const Dwarf_Op* ops, std::size_t count,
                                  const FrameRegisters& registers,
                                  std::optional<std::uint32_t> cfa) {
  std::uint32_t stack[8];
  std::size_t depth = 0;
  Evaluated result;
  auto push = [&](std::uint32_t value) {
    if (depth == sizeof stack / sizeof stack[0]) return false;
    stack[depth++] = value;
    return true;
  };
  auto pushRegister = [&](std::uint64_t regno, std::uint64_t offset) {
    if (regno >= registers.values.size() || !registers.known[regno]) return false;
    return push(registers.values[regno] + static_cast<std::uint32_t>(offset));
  };
  for (std::size_t i = 0; i < count; ++i) {
    const Dwarf_Op& op = ops[i];
    bool ok = true;
    if (op.atom >= DW_OP_breg0 && op.atom <= DW_OP_breg31) {
      ok = pushRegister(op.atom - DW_OP_breg0, op.number);
    } else if (op.atom >= DW_OP_lit0 && op.atom <= DW_OP_lit31) {
      ok = push(op.atom - DW_OP_lit0);
    } else {
      switch (op.atom) {
        case DW_OP_bregx:
          ok = pushRegister(op.number, op.number2);
          break;
        case DW_OP_call_frame_cfa:
          ok = cfa && push(*cfa);
          break;
        case DW_OP_plus_uconst:
          ok = depth > 0;
          if (ok) stack[depth - 1] += static_cast<std::uint32_t>(op.number);
          break;
        case DW_OP_const1u:
        case DW_OP_const1s:
        case DW_OP_const2u:
        case DW_OP_const2s:
        case DW_OP_const4u:
        case DW_OP_const4s:
        case DW_OP_constu:
        case DW_OP_consts:
          ok = push(static_cast<std::uint32_t>(op.number));
          break;
        case DW_OP_plus:
        case DW_OP_minus:
          ok = depth > 1;
          if (ok) {
            --depth;
            stack[depth - 1] = op.atom == DW_OP_plus ? stack[depth - 1] + stack[depth]
                                                     : stack[depth - 1] - stack[depth];
          }
          break;
        case DW_OP_stack_value:
          result.isValue = true;
          break;
        default:
          ok = false;
      }
    }
    if (!ok) return std::nullopt;
  }
  if (depth == 0) return std::nullopt;
  result.number = stack[depth - 1];
  return result;
}

}  // namespace

bool StackMemory::word(std::uint32_t address, std::uint32_t* value) const {
  if (bytes == nullptr || address < base || address - base > bytes->size() ||
      bytes->size() - (address - base) < 4)
    return false;
  const unsigned char* at = bytes->data() + (address - base);
  *value = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
  return true;
}

struct CallStack::Handles {
  const ElfProgram* program = nullptr;
  Elf* elf = nullptr;
  Dwarf* dwarf = nullptr;
  Dwarf_CFI* cfi = nullptr;  // owned by `dwarf`

  ~Handles() {
    if (dwarf != nullptr) dwarf_end(dwarf);
    if (elf != nullptr) elf_end(elf);
  }

  // One step from the frame at `pc` to its caller. False when the information does not cover
  // the frame or cannot be evaluated.
  bool step(std::uint32_t pc, FrameRegisters* registers, const StackMemory& stack,
            std::uint32_t* returnAddress) const {
    Dwarf_Frame* frame = nullptr;
    if (cfi == nullptr || dwarf_cfi_addrframe(cfi, pc, &frame) != 0 || frame == nullptr)
      return false;
    const bool done = stepIn(frame, registers, stack, returnAddress);
    std::free(frame);
    return done;
  }

  static bool stepIn(Dwarf_Frame* frame, FrameRegisters* registers, const StackMemory& stack,
                     std::uint32_t* returnAddress) {
    Dwarf_Op* ops = nullptr;
    std::size_t count = 0;
    if (dwarf_frame_cfa(frame, &ops, &count) != 0 || count == 0) return false;
    const std::optional<Evaluated> cfa = evaluate(ops, count, *registers, std::nullopt);
    if (!cfa) return false;
    const int raColumn = dwarf_frame_info(frame, nullptr, nullptr, nullptr);
    if (raColumn < 0 || raColumn >= static_cast<int>(registers->values.size())) return false;
    FrameRegisters caller;
    for (std::size_t regno = 0; regno < registers->values.size(); ++regno) {
      Dwarf_Op memory[3];
      ops = nullptr;
      count = 0;
      if (dwarf_frame_register(frame, static_cast<int>(regno), memory, &ops, &count) != 0) continue;
      if (count == 0) {
        // Same value when ops is null; undefined otherwise.
        if (ops == nullptr) {
          caller.values[regno] = registers->values[regno];
          caller.known[regno] = registers->known[regno];
        }
        continue;
      }
      const std::optional<Evaluated> rule = evaluate(ops, count, *registers, cfa->number);
      if (!rule) continue;
      if (rule->isValue) {
        caller.values[regno] = rule->number;
        caller.known[regno] = true;
      } else {
        caller.known[regno] = stack.word(rule->number, &caller.values[regno]);
      }
    }
    const auto ra = static_cast<std::size_t>(raColumn);
    if (!caller.known[ra]) return false;
    *returnAddress = caller.values[ra];
    // The caller's SP is the CFA, unless a rule says otherwise.
    if (!caller.known[kSp] || caller.values[kSp] == registers->values[kSp]) {
      caller.values[kSp] = cfa->number;
      caller.known[kSp] = true;
    }
    *registers = caller;
    return true;
  }
};

CallStack::CallStack(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
CallStack::~CallStack() = default;

bool CallStack::open(const ElfProgram& program, std::unique_ptr<CallStack>* callStack) {
  try {
    auto handles = std::make_unique<Handles>();
    handles->program = &program;
    elf_version(EV_CURRENT);
    // libelf takes a writable pointer but only reads through it in this mode.
    handles->elf = elf_memory(const_cast<char*>(reinterpret_cast<const char*>(program.file.data())),
                              program.file.size());
    if (handles->elf == nullptr) return false;
    handles->dwarf = dwarf_begin_elf(handles->elf, DWARF_C_READ, nullptr);
    if (handles->dwarf != nullptr) handles->cfi = dwarf_getcfi(handles->dwarf);
    callStack->reset(new CallStack(std::move(handles)));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::vector<CallFrame> CallStack::unwind(std::uint32_t pc, const FrameRegisters& registers,
                                         const StackMemory& stack, std::size_t limit) const {
  std::vector<CallFrame> frames;
  FrameRegisters state = registers;
  CallFrame frame{pc & ~kThumb, false};
  const ElfProgram& program = *handles_->program;
  try {
    while (frames.size() < limit) {
      frames.push_back(frame);
      const std::uint32_t sp = state.values[kSp];
      std::uint32_t returnAddress = 0;
      // A caller frame is looked up at its call, an address inside the function that made it.
      if (handles_->step(frame.address, &state, stack, &returnAddress)) {
        // A caller's frame lies higher on the stack; one that does not would loop.
        if (!state.known[kSp] || state.values[kSp] <= sp) {
          if (state.values[kSp] != sp || frames.size() > 1) break;
        }
        frame.byLinkRegister = false;
      } else if (frames.size() == 1 && state.known[kLr]) {
        // Code without call-frame information, such as a library's: LR still holds its return
        // address while it is the innermost frame.
        returnAddress = state.values[kLr];
        state.known[kLr] = false;
        frame.byLinkRegister = true;
      } else {
        break;
      }
      const std::uint32_t target = returnAddress & ~kThumb;
      if (target < 2 || target >= program.readOnlyEnd || program.functionAt(target - 2) == nullptr)
        break;
      frame.address = target - 2;
    }
  } catch (const std::bad_alloc&) {
    // The frames so far are what can be told.
  }
  return frames;
}

}  // namespace vmmsim
