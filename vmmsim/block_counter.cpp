#include "block_counter.h"

#include <capstone/capstone.h>

#include "conditional_execution.h"

namespace vmmsim {

namespace {

constexpr std::uint16_t kAllRegisters = 0xFFFF;

std::uint16_t registerBit(unsigned reg) {
  if (reg >= ARM_REG_R0 && reg <= ARM_REG_R12)
    return static_cast<std::uint16_t>(1u << (reg - ARM_REG_R0));
  if (reg == ARM_REG_SP) return 1u << 13;
  if (reg == ARM_REG_LR) return 1u << 14;
  if (reg == ARM_REG_PC) return 1u << 15;
  return 0;
}

}  // namespace

std::uint8_t itStateAtEnd(const std::vector<unsigned char>& before) {
  const std::size_t end = before.size() & ~std::size_t{1};
  // The nearest IT instruction whose block, decoded forward, reaches the end still inside it.
  for (std::size_t back = 2; back <= end; back += 2) {
    const std::size_t at = end - back;
    std::uint8_t state = itStateSetBy(before.data() + at, 2);
    if (state == 0) continue;
    std::size_t next = at + 2;
    while (state != 0 && next + 2 <= end) {
      next += thumbInstructionSize(before.data() + next);
      state = itAdvance(state);
    }
    if (next == end && state != 0) return state;
  }
  return 0;
}

BlockCounter::BlockCounter() {
  csh handle = 0;
  if (cs_open(CS_ARCH_ARM, static_cast<cs_mode>(CS_MODE_THUMB | CS_MODE_MCLASS), &handle) ==
      CS_ERR_OK) {
    handle_ = handle;
    cs_option(handle, CS_OPT_DETAIL, CS_OPT_ON);
  }
}

BlockCounter::~BlockCounter() {
  if (handle_ != 0) {
    csh handle = handle_;
    cs_close(&handle);
  }
}

std::uint16_t BlockCounter::written(const void* instruction) const {
  const auto* insn = static_cast<const cs_insn*>(instruction);
  if (insn->detail == nullptr) return kAllRegisters;
  cs_regs read;
  cs_regs write;
  std::uint8_t reads = 0;
  std::uint8_t writes = 0;
  if (cs_regs_access(handle_, insn, read, &reads, write, &writes) != CS_ERR_OK)
    return kAllRegisters;
  std::uint16_t result = 0;
  for (std::uint8_t i = 0; i < writes; ++i) result |= registerBit(write[i]);
  // A writeback changes the base, whether or not the decoder lists it.
  if (insn->detail->arm.writeback) {
    for (std::uint8_t i = 0; i < insn->detail->arm.op_count; ++i) {
      const cs_arm_op& op = insn->detail->arm.operands[i];
      if (op.type == ARM_OP_MEM) result |= registerBit(static_cast<unsigned>(op.mem.base));
      if (op.type == ARM_OP_REG && i == 0) result |= registerBit(static_cast<unsigned>(op.reg));
    }
  }
  return result;
}

void BlockCounter::watch(const WatchedInstruction& flagged) {
  instructions_.emplace(flagged.address, flagged);
  if (watched_.insert(flagged.address).second) found_.push_back(flagged);
}

BlockCounter::Block BlockCounter::decode(std::uint32_t address,
                                         const std::vector<unsigned char>& code,
                                         std::uint8_t itState) {
  Block block;
  block.firstCheck = static_cast<std::uint32_t>(checks_.size());
  // The registers that may differ, modulo 4, from their values at the block's entry.
  std::uint16_t changed = 0;
  std::uint16_t checked = 0;  // the base registers checked at the entry
  const auto consider = [&](std::uint32_t at, const unsigned char* bytes, std::size_t size,
                            std::uint16_t writes) {
    std::optional<WatchedInstruction> flagged = watchedInstruction(at, bytes, size);
    if (flagged) {
      flagged->condition = itCondition(itState);
      const std::uint16_t base = static_cast<std::uint16_t>(1u << flagged->baseRegister);
      if (flagged->kind == WatchKind::multiWord && itState == 0 && (changed & base) == 0) {
        instructions_.emplace(at, *flagged);
        // Every offset is a multiple of 4: one check of a base covers the later accesses
        // through it, which the first one's fault would come before.
        if ((checked & base) == 0) {
          checks_.push_back(*flagged);
          ++block.checks;
          checked = static_cast<std::uint16_t>(checked | base);
        }
      } else {
        watch(*flagged);
      }
      // Its own writeback moves the base by a multiple of 4.
      if (flagged->kind == WatchKind::multiWord && (flagged->loads & base) == 0)
        writes = static_cast<std::uint16_t>(writes & ~base);
    }
    changed |= writes;
    const std::uint8_t opened = itStateSetBy(bytes, size);
    itState = opened != 0 ? opened : itAdvance(itState);
  };
  cs_insn* instructions = nullptr;
  const std::size_t n = cs_disasm(handle_, code.data(), code.size(), address, 0, &instructions);
  std::size_t decoded = 0;
  for (std::size_t i = 0; i < n; ++i) {
    consider(static_cast<std::uint32_t>(instructions[i].address), instructions[i].bytes,
             instructions[i].size, written(&instructions[i]));
    decoded += instructions[i].size;
  }
  if (instructions != nullptr) cs_free(instructions, n);
  // The decoder stops at an instruction it does not know, which may be one of the coprocessor's.
  if (decoded + 2 <= code.size()) {
    const std::size_t size = thumbInstructionSize(code.data() + decoded);
    if (decoded + size <= code.size())
      consider(address + static_cast<std::uint32_t>(decoded), code.data() + decoded, size,
               kAllRegisters);
  }
  // A block always runs at least its first instruction, even one the decoder does not know.
  block.count = n == 0 ? 1u : static_cast<unsigned>(n);
  return block;
}

const BlockCounter::Block& BlockCounter::blockSlow(std::uint32_t address, std::uint32_t size,
                                                   const std::vector<unsigned char>& code,
                                                   const std::vector<unsigned char>& before) {
  // A block may begin inside an IT block, where one ends at a page's end.
  Block block = decode(address, code, itStateAtEnd(before));
  block.size = size;
  const std::size_t slot = address >> 1;
  if (slot < fast_.size()) return fast_[slot] = block;
  return slow_[(std::uint64_t{size} << 32) | address] = block;
}

std::uint32_t BlockCounter::instructionAddress(std::uint32_t address,
                                               const std::vector<unsigned char>& code,
                                               std::uint64_t n) const {
  cs_insn* instructions = nullptr;
  const std::size_t count = cs_disasm(handle_, code.data(), code.size(), address, 0, &instructions);
  // Six bytes at 0x100 holding a 2-byte and a 4-byte instruction give 0x102 for n = 1 and the end,
  // 0x106, for n = 2.
  std::uint32_t result = address + static_cast<std::uint32_t>(code.size());
  if (n < count) result = static_cast<std::uint32_t>(instructions[n].address);
  if (instructions != nullptr) cs_free(instructions, count);
  return result;
}

}  // namespace vmmsim
