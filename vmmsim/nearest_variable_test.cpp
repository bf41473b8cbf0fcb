/*
 * Checks the lookup by address against a small fixed table, covering hits inside an object, on
 * either side of one, and out of reach. Reading symbols from an ELF is not exercised here.
 */
#include "nearest_variable.h"

#include <gtest/gtest.h>

namespace vmmsim {
namespace {

// The 0x70-byte gap after history is covered from both sides, while the 0x27c bytes between count
// and buffer leave a middle that no object reaches.
const std::vector<DataObject> kObjects = {
    {0x2100, 16, "history"},
    {0x2180, 4, "count"},
    {0x2400, 256, "buffer"},
};

struct NearCase {
  std::uint32_t address;
  const char* name;  // nullptr: none
  Nearness nearness;
  std::uint32_t distance;
};

TEST(NearestObject, HolderOrNearestWithinTheLimit) {
  const NearCase cases[] = {
      {0x2104, "history", Nearness::inside, 4},
      {0x2110, "history", Nearness::past, 0},
      {0x2120, "history", Nearness::past, 16},
      // Between two objects, the nearer: count's start is 0x10 away, history's end 0x60.
      {0x2170, "count", Nearness::before, 16},
      {0x2184, "count", Nearness::past, 0},
      {0x2184 + kNearObjectBytes - 1, "count", Nearness::past, kNearObjectBytes - 1},
      {0x2184 + kNearObjectBytes, nullptr, Nearness::inside, 0},
      {0x2400 - kNearObjectBytes, nullptr, Nearness::inside, 0},
      {0x24ff, "buffer", Nearness::inside, 0xff},
      {0xffffffff, nullptr, Nearness::inside, 0},
  };
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.address);
    const std::optional<NearObject> near = nearestObject(kObjects, c.address);
    // Rows without a name expect no result, so their nearness and distance are never compared.
    if (c.name == nullptr) {
      EXPECT_FALSE(near);
      continue;
    }
    // ASSERT stops the test here, before an empty optional would be dereferenced below.
    ASSERT_TRUE(near);
    EXPECT_EQ(near->object.name, c.name);
    EXPECT_EQ(near->nearness, c.nearness);
    EXPECT_EQ(near->distance, c.distance);
  }
}

}  // namespace
}  // namespace vmmsim
