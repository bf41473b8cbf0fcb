// The three programs' libraries linked into one executable: each program keeps its names in a
// namespace of its own, so that nothing is defined twice.
#include <gtest/gtest.h>

#include "examination.h"
#include "generator.h"
#include "packer.h"
#include "version_stamp.h"

TEST(LibrariesTogether, EveryEntryPointIsItsOwn) {
  EXPECT_NE(reinterpret_cast<const void*>(&imgpack::printUsage),
            reinterpret_cast<const void*>(&imginfo::printUsage));
  EXPECT_NE(&imgpack::packImage, nullptr);
  EXPECT_NE(&imginfo::examineImage, nullptr);
  EXPECT_NE(&bindscan::runGenerator, nullptr);
  EXPECT_NE(&bindscan::stampVersion, nullptr);
}
