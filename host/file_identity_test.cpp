#include "file_identity.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

TEST(IsSameFile, DeviceAndFileNumberTogether) {
  struct Row {
    FileIdentity a;
    FileIdentity b;
    bool same;
  };
  const std::vector<Row> table = {
      {{true, 1, 42}, {true, 1, 42}, true},
      // The same file number on another file system is another file.
      {{true, 1, 42}, {true, 2, 42}, false},
      {{true, 1, 42}, {true, 1, 43}, false},
      {{true, 1, 42}, {false, 1, 42}, false},
      {{false, 0, 0}, {false, 0, 0}, false},
  };
  for (const Row& row : table) {
    EXPECT_EQ(isSameFile(row.a, row.b), row.same)
        << row.a.device << ":" << row.a.file << " " << row.b.device << ":" << row.b.file;
    EXPECT_EQ(isSameFile(row.b, row.a), row.same);
  }
}

}  // namespace
}  // namespace host
