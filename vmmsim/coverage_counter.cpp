/*
 * Turns runs of translated blocks into instruction counts and branch ways, using Capstone to
 * decode Thumb code. The first run of a block goes through added(), which decodes it, records the
 * conditional branch it ends in and queues IT blocks that hold none; later runs find the stored
 * entry. counts() decodes the blocks and the user's ranges again and joins them by instruction
 * address. branchIndex_ maps an address to a position in branches_, and entries and hooks keep
 * those positions, so records are only appended.
 */
#include "coverage_counter.h"

#include <capstone/capstone.h>

#include <algorithm>

#include "conditional_execution.h"
#include "watched_instruction.h"

namespace vmmsim {

bool isConditionalBranch(std::size_t handle, const void* instruction) {
  const auto* insn = static_cast<const cs_insn*>(instruction);
  // Tested first because cbz and cbnz carry their condition in the opcode, not in the condition
  // field read below.
  if (insn->id == ARM_INS_CBZ || insn->id == ARM_INS_CBNZ) return true;
  if (insn->detail == nullptr) return false;
  const cs_arm& arm = insn->detail->arm;
  if (arm.cc == ARM_CC_AL || arm.cc == ARM_CC_INVALID) return false;
  if (cs_insn_group(handle, insn, ARM_GRP_JUMP)) return true;
  // pop {..., pc}, ldr pc, mov pc: a write of PC under the IT block's condition.
  for (std::uint8_t i = 0; i < arm.op_count; ++i) {
    // The first operand is the destination of ldr and mov; pop and ldm may list PC at any
    // position. PC further on in other instructions is merely read.
    const cs_arm_op& op = arm.operands[i];
    if (op.type == ARM_OP_REG && op.reg == ARM_REG_PC &&
        (i == 0 || insn->id == ARM_INS_POP || insn->id == ARM_INS_LDM))
      return true;
  }
  return false;
}

std::uint8_t itBlockCondition(std::size_t handle, const void* instructions, std::size_t at,
                              std::size_t n) {
  const auto* insns = static_cast<const cs_insn*>(instructions);
  // Zero means that the instruction does not begin an IT block.
  std::uint8_t state = itStateSetBy(insns[at].bytes, insns[at].size);
  if (state == 0) return kConditionAlways;
  const std::uint8_t condition = itCondition(state);
  // Its instructions, up to the end of the decoded ones.
  for (std::size_t i = at + 1; i < n && state != 0; ++i) {
    // The branch gets a record at its own address, so one for the IT as well would count the
    // decision twice: "it ne; bxne lr" yields only the bxne.
    if (isConditionalBranch(handle, &insns[i])) return kConditionAlways;
    state = itAdvance(state);
  }
  return condition;
}

CoverageCounter::CoverageCounter() {
  // Stays 0 when Capstone cannot be opened, which makes usable() false and counts() empty.
  csh handle = 0;
  if (cs_open(CS_ARCH_ARM, static_cast<cs_mode>(CS_MODE_THUMB | CS_MODE_MCLASS), &handle) ==
      CS_ERR_OK) {
    handle_ = handle;
    // isConditionalBranch() reads the condition and operands from the details, which Capstone
    // leaves out by default.
    cs_option(handle, CS_OPT_DETAIL, CS_OPT_ON);
  }
}

CoverageCounter::~CoverageCounter() {
  if (handle_ != 0) {
    csh handle = handle_;
    cs_close(&handle);
  }
}

// Decodes the whole block once for two purposes: registering its IT blocks, then looking at its
// last instruction.
bool CoverageCounter::endsInBranch(std::uint32_t address, const std::vector<unsigned char>& code,
                                   std::uint32_t* branch) {
  cs_insn* instructions = nullptr;
  const std::size_t n = cs_disasm(handle_, code.data(), code.size(), address, 0, &instructions);
  bool found = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t condition = itBlockCondition(handle_, instructions, i, n);
    const auto at = static_cast<std::uint32_t>(instructions[i].address);
    // Overlapping blocks can show the same IT instruction again; the index lets it be queued just
    // once.
    if (condition == kConditionAlways || branchIndex_.count(at) != 0) continue;
    const auto index = static_cast<std::int32_t>(branches_.size());
    branchIndex_.emplace(at, index);
    branches_.push_back(BranchRuns{at, 0, 0});
    conditionals_.push_back(Conditional{at, condition, index});
  }
  if (n > 0) {
    // The comparison also fails when decoding stopped early. For the block at 0x00 of 4 bytes, a
    // beq at 0x02 of 2 bytes ends at 0x04 and is accepted.
    const cs_insn& last = instructions[n - 1];
    // Only a branch that ends the block: the next block tells its way.
    if (last.address + last.size == std::uint64_t{address} + code.size() &&
        isConditionalBranch(handle_, &last)) {
      *branch = static_cast<std::uint32_t>(last.address);
      found = true;
    }
  }
  if (instructions != nullptr) cs_free(instructions, n);
  return found;
}

CoverageCounter::Entry& CoverageCounter::added(std::uint32_t address, std::uint32_t size,
                                               const std::vector<unsigned char>& code) {
  Entry entry;
  entry.size = size;
  std::uint32_t branch = 0;
  if (endsInBranch(address, code, &branch)) {
    // emplace() leaves an existing record alone, so blocks that start apart but end in the same
    // branch share its counts. The position offered is the one push_back() fills next.
    const auto known = branchIndex_.emplace(branch, static_cast<std::int32_t>(branches_.size()));
    if (known.second) branches_.push_back(BranchRuns{branch, 0, 0});
    entry.branch = known.first->second;
  }
  const std::size_t slot = address >> 1;
  // One slot per halfword: address 0x08 uses slot 4. A block with the same start but another size
  // finds the slot occupied and goes to slow_, keyed by size in the high half and address in the
  // low half.
  if (slot < fast_.size() && fast_[slot].size == 0) return fast_[slot] = entry;
  return slow_[(std::uint64_t{size} << 32) | address] = entry;
}

CoverageCounts CoverageCounter::counts(const std::vector<unsigned char>& binary,
                                       const UserCode& code) const {
  CoverageCounts result;
  if (handle_ == 0) return result;
  // Each block's runs given to each of its instructions.
  std::unordered_map<std::uint32_t, std::uint64_t> counted;
  const auto spread = [&](std::uint32_t address, const Entry& entry) {
    // Blocks that reach past the binary have no bytes here to decode.
    if (entry.runs == 0 || std::uint64_t{address} + entry.size > binary.size()) return;
    cs_insn* instructions = nullptr;
    const std::size_t n =
        cs_disasm(handle_, binary.data() + address, entry.size, address, 0, &instructions);
    // Adds rather than assigns, since an instruction may lie in several blocks that overlap.
    for (std::size_t i = 0; i < n; ++i)
      counted[static_cast<std::uint32_t>(instructions[i].address)] += entry.runs;
    // The decoder stops at an instruction it does not know; the block ran its first one.
    if (n == 0) counted[address] += entry.runs;
    if (instructions != nullptr) cs_free(instructions, n);
  };
  for (std::size_t slot = 0; slot < fast_.size(); ++slot)
    if (fast_[slot].size != 0) spread(static_cast<std::uint32_t>(slot << 1), fast_[slot]);
  // The cast keeps the low 32 bits of the key, which are the address.
  for (const auto& [key, entry] : slow_) spread(static_cast<std::uint32_t>(key), entry);

  // Every instruction of the user's code, decoded from the start of each stretch of ranges.
  std::size_t i = 0;
  while (i < code.ranges.size()) {
    const std::uint32_t begin = code.ranges[i].begin;
    // Joins ranges that touch, so that decoding is not cut at line boundaries: 0x00-0x04 and
    // 0x04-0x08 become 0x00-0x08. This relies on the ranges being in address order.
    std::uint32_t end = code.ranges[i].end;
    while (++i < code.ranges.size() && code.ranges[i].begin == end) end = code.ranges[i].end;
    if (end > binary.size()) continue;
    std::uint32_t at = begin;
    while (at + 2 <= end) {
      cs_insn* instructions = nullptr;
      const std::size_t n = cs_disasm(handle_, binary.data() + at, end - at, at, 0, &instructions);
      // Stays at the start when nothing decodes, so the undecoded instruction is then handled
      // there.
      std::uint32_t next = at;
      for (std::size_t k = 0; k < n; ++k) {
        const auto address = static_cast<std::uint32_t>(instructions[k].address);
        const auto found = counted.find(address);
        result.instructions[address] = found == counted.end() ? 0 : found->second;
        // Listed even without a record, with both ways zero, so that branches which never ran
        // still show up.
        if (isConditionalBranch(handle_, &instructions[k]) ||
            itBlockCondition(handle_, instructions, k, n) != kConditionAlways) {
          CoverageCounts::Branch branch;
          branch.address = address;
          const auto runs = branchIndex_.find(address);
          if (runs != branchIndex_.end()) {
            branch.taken = branches_[static_cast<std::size_t>(runs->second)].taken;
            branch.notTaken = branches_[static_cast<std::size_t>(runs->second)].notTaken;
          }
          result.branches.push_back(branch);
        }
        next = address + instructions[k].size;
      }
      if (instructions != nullptr) cs_free(instructions, n);
      // Past an instruction the decoder does not know, which it stopped at.
      if (next + 2 <= end) {
        // An undecoded instruction still gets its count, which is nonzero only if a block began at
        // it.
        const auto found = counted.find(next);
        result.instructions[next] = found == counted.end() ? 0 : found->second;
        next += static_cast<std::uint32_t>(thumbInstructionSize(binary.data() + next));
      }
      // Moves on by at least one halfword, so the loop ends even if nothing was decoded.
      at = std::max(next, at + 2);
    }
  }
  return result;
}

}  // namespace vmmsim
