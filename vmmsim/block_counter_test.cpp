#include "block_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "conditional_execution.h"

namespace vmmsim {
namespace {

// adds r2, #1; mov.w r1, #0x100; bx lr: three instructions in 8 bytes.
const std::vector<unsigned char> kBlock = {0x01, 0x32, 0x4f, 0xf4, 0x80, 0x71, 0x70, 0x47};

TEST(BlockCounterTest, EachBlockIsDecodedOnceInsideTheCodeAndBeyondIt) {
  BlockCounter counter;
  ASSERT_TRUE(counter.usable());
  counter.reserve(0x100);
  int reads = 0;
  std::vector<unsigned char> bytes;
  std::uint32_t address = 0;
  // The bytes before the block are read too, as the same bytes here.
  const auto read = [&](std::uint32_t at, std::uint32_t size) -> const std::vector<unsigned char>& {
    if (at == address) ++reads;
    bytes.assign(kBlock.begin(), kBlock.begin() + std::min<std::ptrdiff_t>(size, 8));
    return bytes;
  };
  // In the code's table, beyond it (code in RAM), and one far out.
  for (const std::uint32_t at : {0x40u, 0x400u, 0x20000000u}) {
    address = at;
    SCOPED_TRACE(address);
    reads = 0;
    EXPECT_EQ(counter.count(address, 8, read), 3u);
    EXPECT_EQ(counter.count(address, 8, read), 3u);
    EXPECT_EQ(reads, 1);
    // Another block at the same address, as after the code there changed: decoded anew.
    EXPECT_EQ(counter.count(address, 2, read), 1u);
    EXPECT_EQ(reads, 2);
  }
}

TEST(BlockCounterTest, TheAddressOfAnInstructionWithinTheBlock) {
  BlockCounter counter;
  EXPECT_EQ(counter.instructionAddress(0x40, kBlock, 0), 0x40u);
  EXPECT_EQ(counter.instructionAddress(0x40, kBlock, 2), 0x46u);
  EXPECT_EQ(counter.instructionAddress(0x40, kBlock, 3), 0x48u);  // past the end: the end
}

// Which multi-word accesses the block hook checks at the block's entry, and which a hook of their
// own watches.
TEST(BlockCounterTest, TheAccessesCheckedAtTheBlocksEntry) {
  struct Case {
    const char* text;
    std::vector<unsigned char> code;  // at 0x40
    std::vector<std::uint32_t> checked;
    std::vector<std::uint32_t> watched;
  };
  const Case cases[] = {
      {"ldrd r2, r3, [r1]; bx lr", {0xd1, 0xe9, 0x00, 0x23, 0x70, 0x47}, {0x40}, {}},
      {"subs r1, #1; ldrd r2, r3, [r1]", {0x01, 0x39, 0xd1, 0xe9, 0x00, 0x23}, {}, {0x42}},
      {"ldm r1!, {r2}; ldrd r2, r3, [r1, #-4]: one check of r1",
       {0x04, 0xc9, 0x51, 0xe9, 0x01, 0x23},
       {0x40},
       {}},
      {"ldm r1, {r1, r2}; ldrd r2, r3, [r1]: r1 loaded",
       {0x06, 0xc9, 0xd1, 0xe9, 0x00, 0x23},
       {0x40},
       {0x42}},
      {"ldrd r2, r3, [r0]; ldrd r0, r1, [r1]",
       {0xd0, 0xe9, 0x00, 0x23, 0xd1, 0xe9, 0x00, 0x01},
       {0x40, 0x44},
       {}},
      {"it eq; ldrdeq r2, r3, [r1]", {0x08, 0xbf, 0xd1, 0xe9, 0x00, 0x23}, {}, {0x42}},
      {"vadd.f32 s0, s0, s1", {0x30, 0xee, 0x20, 0x0a}, {}, {0x40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BlockCounter counter;
    counter.reserve(0x100);
    std::vector<unsigned char> bytes;
    const auto read = [&](std::uint32_t at,
                          std::uint32_t size) -> const std::vector<unsigned char>& {
      bytes.assign(size, 0);
      if (at == 0x40) bytes = c.code;
      return bytes;
    };
    const BlockCounter::Block& block =
        counter.block(0x40, static_cast<std::uint32_t>(c.code.size()), read);
    std::vector<std::uint32_t> checked;
    for (std::uint32_t i = 0; i < block.checks; ++i)
      checked.push_back(counter.entryChecks()[block.firstCheck + i].address);
    EXPECT_EQ(checked, c.checked);
    std::vector<std::uint32_t> watched;
    for (const WatchedInstruction& flagged : counter.takeFound())
      watched.push_back(flagged.address);
    EXPECT_EQ(watched, c.watched);
  }
}

// A block begins inside an IT block where the emulator ends one at a page's end.
TEST(BlockCounterTest, TheItBlockThatABlockBeginsInside) {
  struct Case {
    const char* text;
    std::vector<unsigned char> before;
    std::uint8_t condition;
  };
  const Case cases[] = {
      {"nothing before", {}, kConditionAlways},
      {"it eq", {0x08, 0xbf}, 0x0},
      {"ite eq; ldrdeq r2, r3, [r1]", {0x0c, 0xbf, 0xd1, 0xe9, 0x00, 0x23}, 0x1},
      {"it eq; nop: past it", {0x08, 0xbf, 0x00, 0xbf}, kConditionAlways},
      {"movs r0, #8; nop", {0x08, 0x20, 0x00, 0xbf}, kConditionAlways},
      {"ite ne; nop; nop.w: past it",
       {0x14, 0xbf, 0x00, 0xbf, 0xaf, 0xf3, 0x00, 0x80},
       kConditionAlways},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(itCondition(itStateAtEnd(c.before)), c.condition);
  }
}

}  // namespace
}  // namespace vmmsim
