#include "block_counter.h"

#include <gtest/gtest.h>

#include <vector>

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
  const auto read = [&](std::uint32_t, std::uint32_t size) -> const std::vector<unsigned char>& {
    ++reads;
    bytes.assign(kBlock.begin(), kBlock.begin() + size);
    return bytes;
  };
  // In the code's table, beyond it (code in RAM), and one far out.
  for (const std::uint32_t address : {0x40u, 0x400u, 0x20000000u}) {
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

}  // namespace
}  // namespace vmmsim
