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
