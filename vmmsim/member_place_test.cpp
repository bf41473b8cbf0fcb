/*
 * Runs one table of offsets and sizes against an 8-byte section at 0x1000 and checks the result,
 * the message and, for placed members, the address.
 */
#include "member_place.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

TEST(MemberPlaceTest, AMemberLiesWhollyInsideItsSection) {
  MemorySection inputs;
  inputs.name = ".inputs";
  inputs.address = 0x1000;
  inputs.size = 8;
  struct Case {
    std::uint64_t offset;
    unsigned size;
    std::uint32_t address;  // 0: refused
    const char* error;
  };
  const Case cases[] = {
      {0, 8, 0x1000, ""},
      {6, 2, 0x1006, ""},
      {7, 2, 0, "the debug information places In.x at 0x1007, outside the program's memory"},
      {8, 1, 0, "the debug information places In.x at 0x1008, outside the program's memory"},
      // The section's address plus the offset passes 2^32: in 32 bits it would be 0x1006 - 8.
      {0xFFFFFFFEu, 8, 0,
       "the debug information places In.x at 0x100000ffe, outside the program's memory"},
      {0xFFFFFFFFFFFFFFF0u, 8, 0,
       "the debug information places In.x at 0xff0, outside the program's memory"},
  };
  for (const Case& c : cases) {
    // A fresh variable and error for each case, so that nothing carries over from the case before.
    Variable variable;
    variable.name = "x";
    variable.size = c.size;
    std::string error;
    const bool placed = placeMember(inputs, c.offset, &variable, &error);
    // Address 0 can stand for a refusal because the section begins at 0x1000, so no member placed
    // in it gets address 0.
    EXPECT_EQ(placed, c.address != 0) << c.offset;
    EXPECT_EQ(error, c.error) << c.offset;
    if (placed) {
      EXPECT_EQ(variable.address, c.address) << c.offset;
    }
  }
}

}  // namespace
}  // namespace vmmsim
