/*
 * Decodes hand-encoded Thumb instructions and checks which of them are flagged for watching, and
 * with what details. One table holds both the instructions that must be flagged and near
 * neighbours in the encoding that must be passed over. Each row is first measured by
 * thumbInstructionSize, then decoded by watchedInstruction.
 */
#include "watched_instruction.h"

#include <gtest/gtest.h>

#include <vector>

namespace vmmsim {
namespace {

// The bytes are in memory order, each halfword low byte first, and an empty kind means not
// watched. base, offset and loads count only for multiWord; a store leaves loads at 0.
struct Case {
  const char* text;
  std::vector<unsigned char> bytes;
  std::optional<WatchKind> kind;
  std::uint8_t base = 0;
  std::int32_t offset = 0;
  std::uint16_t loads = 0;
};

TEST(WatchedInstructionTest, WhatTheCoreRunsOtherwiseThanTheEmulator) {
  // ldrd r1, r3, [r1, #8] is 0xe9d1 0x1302: registers 1 and 3 give loads 0x000a, and the low byte
  // 2 times 4 gives offset 8. stmdb stores three registers downwards, so its lowest address is 12
  // below the base; the post-indexed strd accesses r6 itself, so its offset is 0. ldrex and tbb
  // resemble ldrd but have P and W clear.
  const Case cases[] = {
      {"nop", {0x00, 0xbf}, std::nullopt},
      {"yield", {0x10, 0xbf}, WatchKind::yield},
      {"wfe", {0x20, 0xbf}, WatchKind::waitForEvent},
      {"wfi", {0x30, 0xbf}, WatchKind::waitForInterrupt},
      {"sev", {0x40, 0xbf}, std::nullopt},
      {"it eq", {0x08, 0xbf}, std::nullopt},
      {"nop.w", {0xaf, 0xf3, 0x00, 0x80}, std::nullopt},
      {"yield.w", {0xaf, 0xf3, 0x01, 0x80}, WatchKind::yield},
      {"wfe.w", {0xaf, 0xf3, 0x02, 0x80}, WatchKind::waitForEvent},
      {"wfi.w", {0xaf, 0xf3, 0x03, 0x80}, WatchKind::waitForInterrupt},
      {"sev.w", {0xaf, 0xf3, 0x04, 0x80}, std::nullopt},
      {"vadd.f32 s0, s0, s1", {0x30, 0xee, 0x20, 0x0a}, WatchKind::coprocessor},
      {"vldr s0, [r0]", {0x90, 0xed, 0x00, 0x0a}, WatchKind::coprocessor},
      {"mcr p15, 0, r0, c1, c0, 0", {0x01, 0xee, 0x10, 0x0f}, WatchKind::coprocessor},
      {"cdp2 p1, ...", {0x00, 0xfe, 0x00, 0x01}, WatchKind::coprocessor},
      {"ldm r0!, {r2, r3}", {0x0c, 0xc8}, WatchKind::multiWord, 0, 0, 0x000c},
      {"ldm r1, {r1, r2}", {0x06, 0xc9}, WatchKind::multiWord, 1, 0, 0x0006},
      {"stm r5!, {r0}", {0x01, 0xc5}, WatchKind::multiWord, 5},
      {"ldmia.w r4, {r0-r3}", {0x94, 0xe8, 0x0f, 0x00}, WatchKind::multiWord, 4, 0, 0x000f},
      {"stmdb r1, {r2, r3, r4}", {0x01, 0xe9, 0x1c, 0x00}, WatchKind::multiWord, 1, -12},
      {"push.w {r4-r11, lr}", {0x2d, 0xe9, 0xf0, 0x4f}, std::nullopt},
      {"pop.w {r4-r11, pc}", {0xbd, 0xe8, 0xf0, 0x8f}, std::nullopt},
      {"ldrd r2, r3, [r0]", {0xd0, 0xe9, 0x00, 0x23}, WatchKind::multiWord, 0, 0, 0x000c},
      {"ldrd r1, r3, [r1, #8]", {0xd1, 0xe9, 0x02, 0x13}, WatchKind::multiWord, 1, 8, 0x000a},
      {"strd r2, r3, [r7, #-16]!", {0x67, 0xe9, 0x04, 0x23}, WatchKind::multiWord, 7, -16},
      {"strd r2, r3, [r6], #8", {0xe6, 0xe8, 0x02, 0x23}, WatchKind::multiWord, 6, 0},
      {"ldrd r0, r1, [sp, #4]", {0xdd, 0xe9, 0x01, 0x01}, std::nullopt},
      {"ldrd r0, r1, [pc, #8]", {0xdf, 0xe9, 0x02, 0x01}, std::nullopt},
      {"ldrex r0, [r1]", {0x51, 0xe8, 0x00, 0x0f}, std::nullopt},
      {"tbb [r0, r1]", {0xd0, 0xe8, 0x01, 0xf0}, std::nullopt},
      {"ldr.w r0, [r1]", {0xd1, 0xf8, 0x00, 0x00}, std::nullopt},
      {"smlabb r0, r1, r2, r3", {0x11, 0xfb, 0x02, 0x30}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(thumbInstructionSize(c.bytes.data()), c.bytes.size());
    const std::optional<WatchedInstruction> flagged =
        watchedInstruction(0x100, c.bytes.data(), c.bytes.size());
    // Both must agree before either is dereferenced below.
    ASSERT_EQ(flagged.has_value(), c.kind.has_value());
    if (!flagged) continue;
    EXPECT_EQ(flagged->kind, *c.kind);
    EXPECT_EQ(flagged->address, 0x100u);
    EXPECT_EQ(flagged->size, c.bytes.size());
    if (flagged->kind != WatchKind::multiWord) continue;
    EXPECT_EQ(flagged->baseRegister, c.base);
    EXPECT_EQ(flagged->offset, c.offset);
    EXPECT_EQ(flagged->loads, c.loads);
  }
}

}  // namespace
}  // namespace vmmsim
