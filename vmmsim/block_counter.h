#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "special_instruction.h"

namespace vmmsim {

// Counts the instructions of the emulator's translated blocks: each block is decoded once
// (Capstone, Thumb), and every later run of it costs a table lookup, not a hook per instruction.
// The decoding also finds the special instructions, which the machine watches.
class BlockCounter {
 public:
  BlockCounter();
  ~BlockCounter();
  BlockCounter(const BlockCounter&) = delete;
  BlockCounter& operator=(const BlockCounter&) = delete;

  bool usable() const { return handle_ != 0; }

  // The instructions of the block at the address; `code` holds its `size` bytes, and is read
  // only the first time the block is seen.
  template <typename ReadCode>
  unsigned count(std::uint32_t address, std::uint32_t size, ReadCode readCode) {
    const std::size_t slot = address >> 1;
    if (slot < fast_.size()) {
      if (fast_[slot].size == size) return fast_[slot].count;
    } else {
      const auto known = slow_.find((std::uint64_t{size} << 32) | address);
      if (known != slow_.end()) return known->second;
    }
    return countSlow(address, size, readCode(address, size));
  }

  // The address of instruction `n` (from 0) of the block's bytes, which start at the address;
  // the block's end when it has fewer.
  std::uint32_t instructionAddress(std::uint32_t address, const std::vector<unsigned char>& code,
                                   std::uint64_t n) const;

  // The special instruction at the address, when a decoded block holds one there.
  const SpecialInstruction* specialAt(std::uint32_t address) const {
    const auto found = specials_.find(address);
    return found == specials_.end() ? nullptr : &found->second;
  }
  // The special instructions found since the last call, each once.
  std::vector<SpecialInstruction> takeFound() { return std::move(found_); }
  bool foundAny() const { return !found_.empty(); }

  // Blocks below this address are counted in a table indexed by address.
  void reserve(std::uint32_t codeEnd) { fast_.resize(codeEnd / 2 + 1); }

 private:
  struct Entry {
    std::uint32_t size = 0;
    std::uint32_t count = 0;
  };
  unsigned countSlow(std::uint32_t address, std::uint32_t size,
                     const std::vector<unsigned char>& code);
  unsigned decode(std::uint32_t address, const std::vector<unsigned char>& code);
  void note(std::uint32_t address, const unsigned char* bytes, std::size_t size);

  std::size_t handle_ = 0;  // Capstone's csh
  std::vector<Entry> fast_;
  std::unordered_map<std::uint64_t, std::uint32_t> slow_;
  std::unordered_map<std::uint32_t, SpecialInstruction> specials_;
  std::vector<SpecialInstruction> found_;
};

}  // namespace vmmsim
