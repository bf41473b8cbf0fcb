#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "user_code.h"

namespace vmmsim {

// How often the user's code ran, per instruction, and which way each conditional branch went.
struct CoverageCounts {
  // A conditional branch instruction (b<cond>, cbz, cbnz, or a branch an IT block makes
  // conditional) of the user's code, whether or not it ran; or an IT block without a branch, at
  // its IT instruction, taken when its first condition held.
  struct Branch {
    std::uint32_t address = 0;
    std::uint64_t taken = 0;
    std::uint64_t notTaken = 0;
  };
  std::map<std::uint32_t, std::uint64_t> instructions;  // every instruction of the user's code
  std::vector<Branch> branches;                         // sorted by address
};

// Counts the runs of the translated blocks, for the coverage of a run: the block hook calls it
// only when coverage is asked for. A conditional branch ends its block, so the block that runs
// next tells which way it went; the instructions' counts are worked out from the blocks' at the
// end. An IT block's conditions are seen by a hook on its IT instruction, which the machine adds
// when a block first shows it.
class CoverageCounter {
 public:
  CoverageCounter();
  ~CoverageCounter();
  CoverageCounter(const CoverageCounter&) = delete;
  CoverageCounter& operator=(const CoverageCounter&) = delete;

  bool usable() const { return handle_ != 0; }

  // Blocks below this address are counted in a table indexed by address.
  void reserve(std::uint32_t codeEnd) { fast_.resize(codeEnd / 2 + 1); }

  // An IT instruction whose conditions a hook is to count, with conditionRan().
  struct Conditional {
    std::uint32_t address = 0;
    std::uint8_t condition = 0;  // the first one, of the instructions it makes conditional
    std::int32_t index = 0;
  };

  // A block about to run; `readCode(address, size)` gives its bytes, the first time only. False
  // when the block, seen for the first time, holds IT instructions that need hooks
  // (takeConditionals()): it has not been counted and is to run again with them.
  template <typename ReadCode>
  bool ran(std::uint32_t address, std::uint32_t size, ReadCode readCode) {
    Entry* entry = nullptr;
    const std::size_t slot = address >> 1;
    if (slot < fast_.size() && fast_[slot].size == size) {
      entry = &fast_[slot];
    } else {
      const auto known = slow_.find((std::uint64_t{size} << 32) | address);
      if (known != slow_.end()) {
        entry = &known->second;
      } else {
        entry = &added(address, size, readCode(address, size));
        if (!conditionals_.empty()) return false;
      }
    }
    if (pending_ >= 0) settle(address != pendingFallThrough_);
    ++entry->runs;
    if (entry->branch >= 0) {
      pending_ = entry->branch;
      pendingFallThrough_ = address + size;
    }
    return true;
  }

  // The IT instructions found since the last call, each once.
  std::vector<Conditional> takeConditionals() { return std::move(conditionals_); }
  // The IT block at the conditional's address begins, its first condition holding or not.
  void conditionRan(std::int32_t index, bool holds) {
    BranchRuns& branch = branches_[static_cast<std::size_t>(index)];
    ++(holds ? branch.taken : branch.notTaken);
  }

  // The cycle ended: returned from the entry function (a branch just before it went away from
  // its fall-through) or stopped by a fault (the branch's way is not known).
  void cycleEnded(bool returned) {
    if (pending_ >= 0) {
      if (returned) settle(true);
      pending_ = -1;
    }
  }

  // The counts of the user's code, its bytes in `binary` from address 0.
  CoverageCounts counts(const std::vector<unsigned char>& binary, const UserCode& code) const;

 private:
  struct Entry {
    std::uint32_t size = 0;
    std::int32_t branch = -1;  // into branches_, when the block ends in a conditional branch
    std::uint64_t runs = 0;
  };
  struct BranchRuns {
    std::uint32_t address = 0;
    std::uint64_t taken = 0;
    std::uint64_t notTaken = 0;
  };

  void settle(bool taken) {
    BranchRuns& branch = branches_[static_cast<std::size_t>(pending_)];
    ++(taken ? branch.taken : branch.notTaken);
    pending_ = -1;
  }
  Entry& added(std::uint32_t address, std::uint32_t size, const std::vector<unsigned char>& code);
  // The address of the block's last instruction when it is a conditional branch; the IT
  // instructions not seen before go to conditionals_.
  bool endsInBranch(std::uint32_t address, const std::vector<unsigned char>& code,
                    std::uint32_t* branch);

  std::size_t handle_ = 0;  // Capstone's csh
  std::vector<Entry> fast_;
  std::unordered_map<std::uint64_t, Entry> slow_;
  std::vector<BranchRuns> branches_;
  std::unordered_map<std::uint32_t, std::int32_t> branchIndex_;
  std::vector<Conditional> conditionals_;
  std::int32_t pending_ = -1;  // the branch that ended the last block
  std::uint32_t pendingFallThrough_ = 0;
};

// The first condition of the IT block that the decoded instruction `instructions[at]` (of `n`,
// cs_insn) begins, when it is one and none of its instructions is a conditional branch, which has
// a record of its own; kConditionAlways otherwise.
std::uint8_t itBlockCondition(std::size_t handle, const void* instructions, std::size_t at,
                              std::size_t n);

// Whether the decoded Thumb instruction (a cs_insn of a handle with details on) is a conditional
// branch: b<cond>, cbz, cbnz, or an instruction that writes PC under a condition.
bool isConditionalBranch(std::size_t handle, const void* instruction);

}  // namespace vmmsim
