#include "block_counter.h"

#include <capstone/capstone.h>

namespace vmmsim {

BlockCounter::BlockCounter() {
  csh handle = 0;
  if (cs_open(CS_ARCH_ARM, static_cast<cs_mode>(CS_MODE_THUMB | CS_MODE_MCLASS), &handle) ==
      CS_ERR_OK)
    handle_ = handle;
}

BlockCounter::~BlockCounter() {
  if (handle_ != 0) {
    csh handle = handle_;
    cs_close(&handle);
  }
}

void BlockCounter::note(std::uint32_t address, const unsigned char* bytes, std::size_t size) {
  const std::optional<SpecialInstruction> special = specialInstruction(address, bytes, size);
  if (special && specials_.emplace(address, *special).second) found_.push_back(*special);
}

unsigned BlockCounter::decode(std::uint32_t address, const std::vector<unsigned char>& code) {
  cs_insn* instructions = nullptr;
  const std::size_t n = cs_disasm(handle_, code.data(), code.size(), address, 0, &instructions);
  std::size_t decoded = 0;
  for (std::size_t i = 0; i < n; ++i) {
    note(static_cast<std::uint32_t>(instructions[i].address), instructions[i].bytes,
         instructions[i].size);
    decoded += instructions[i].size;
  }
  if (instructions != nullptr) cs_free(instructions, n);
  // The decoder stops at an instruction it does not know, which may be one of the coprocessor's.
  if (decoded + 2 <= code.size()) {
    const std::size_t size = thumbInstructionSize(code.data() + decoded);
    if (decoded + size <= code.size())
      note(address + static_cast<std::uint32_t>(decoded), code.data() + decoded, size);
  }
  // A block always runs at least its first instruction, even one the decoder does not know.
  return n == 0 ? 1u : static_cast<unsigned>(n);
}

unsigned BlockCounter::countSlow(std::uint32_t address, std::uint32_t size,
                                 const std::vector<unsigned char>& code) {
  const unsigned n = decode(address, code);
  const std::size_t slot = address >> 1;
  if (slot < fast_.size()) {
    fast_[slot] = Entry{size, n};
  } else {
    slow_[(std::uint64_t{size} << 32) | address] = n;
  }
  return n;
}

std::uint32_t BlockCounter::instructionAddress(std::uint32_t address,
                                               const std::vector<unsigned char>& code,
                                               std::uint64_t n) const {
  cs_insn* instructions = nullptr;
  const std::size_t count = cs_disasm(handle_, code.data(), code.size(), address, 0, &instructions);
  std::uint32_t result = address + static_cast<std::uint32_t>(code.size());
  if (n < count) result = static_cast<std::uint32_t>(instructions[n].address);
  if (instructions != nullptr) cs_free(instructions, count);
  return result;
}

}  // namespace vmmsim
