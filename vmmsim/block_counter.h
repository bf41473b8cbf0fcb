#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "watched_instruction.h"

namespace vmmsim {

// Counts the instructions of the emulator's translated blocks: each block is decoded once
// (Capstone, Thumb), and every later run of it costs a table lookup, not a hook per instruction.
// The decoding also finds the watched instructions, which the machine watches: most of the
// multi-word accesses by their base register at the block's entry, the others by a hook each.
class BlockCounter {
 public:
  BlockCounter();
  ~BlockCounter();
  BlockCounter(const BlockCounter&) = delete;
  BlockCounter& operator=(const BlockCounter&) = delete;

  bool usable() const { return handle_ != 0; }

  struct Block {
    std::uint32_t size = 0;
    std::uint32_t count = 0;  // of instructions
    // The multi-word accesses, entryChecks()[firstCheck] on, that run unconditionally and whose
    // base register has the alignment at the block's entry that it has at the instruction: the
    // first of them through each base.
    std::uint32_t firstCheck = 0;
    std::uint32_t checks = 0;
  };

  // The block at the address; `readCode(address, size)` gives the bytes there, and is called
  // only the first time the block is seen (for its bytes and for those just before it).
  template <typename ReadCode>
  const Block& block(std::uint32_t address, std::uint32_t size, ReadCode readCode) {
    const std::size_t slot = address >> 1;
    if (slot < fast_.size()) {
      if (fast_[slot].size == size) return fast_[slot];
    } else {
      const auto known = slow_.find((std::uint64_t{size} << 32) | address);
      if (known != slow_.end()) return known->second;
    }
    const std::vector<unsigned char> code = readCode(address, size);
    const std::uint32_t back = std::min(address, kLookBack);
    const std::vector<unsigned char> before = readCode(address - back, back);
    return blockSlow(address, size, code, before);
  }
  template <typename ReadCode>
  unsigned count(std::uint32_t address, std::uint32_t size, ReadCode readCode) {
    return block(address, size, readCode).count;
  }
  const WatchedInstruction* entryChecks() const { return checks_.data(); }

  // The address of instruction `n` (from 0) of the block's bytes, which start at the address;
  // the block's end when it has fewer.
  std::uint32_t instructionAddress(std::uint32_t address, const std::vector<unsigned char>& code,
                                   std::uint64_t n) const;

  // The watched instruction at the address, when a decoded block holds one there.
  const WatchedInstruction* watchedAt(std::uint32_t address) const {
    const auto found = instructions_.find(address);
    return found == instructions_.end() ? nullptr : &found->second;
  }
  // The watched instructions found since the last call that the entry checks do not cover, each
  // once.
  std::vector<WatchedInstruction> takeFound() { return std::move(found_); }
  bool foundAny() const { return !found_.empty(); }

  // Blocks below this address are counted in a table indexed by address.
  void reserve(std::uint32_t codeEnd) { fast_.resize(codeEnd / 2 + 1); }

 private:
  // How far back from a block's start an IT block that it begins inside can start: the IT
  // instruction and three 32-bit instructions.
  static constexpr std::uint32_t kLookBack = 14;

  const Block& blockSlow(std::uint32_t address, std::uint32_t size,
                         const std::vector<unsigned char>& code,
                         const std::vector<unsigned char>& before);
  Block decode(std::uint32_t address, const std::vector<unsigned char>& code, std::uint8_t itState);
  // A watched instruction that a hook watches.
  void watch(const WatchedInstruction& flagged);
  // The registers, bit n for Rn, that the decoded instruction (a cs_insn) may write.
  std::uint16_t written(const void* instruction) const;

  std::size_t handle_ = 0;  // Capstone's csh
  std::vector<Block> fast_;
  std::unordered_map<std::uint64_t, Block> slow_;
  std::vector<WatchedInstruction> checks_;
  std::unordered_map<std::uint32_t, WatchedInstruction> instructions_;
  std::unordered_set<std::uint32_t> watched_;
  std::vector<WatchedInstruction> found_;
};

// The IT state in which the instruction at the end of `before` (the bytes just before it) runs,
// when they end in an IT block; 0 when they do not.
std::uint8_t itStateAtEnd(const std::vector<unsigned char>& before);

}  // namespace vmmsim
