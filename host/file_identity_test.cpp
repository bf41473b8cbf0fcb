/*
 * Checks the comparison of identities on plain values, then the comparison of write targets on
 * real files and links. The fixture builds a fresh directory for each test, and its helper same()
 * sends two names through writeTargetOf and isSameTarget. The link tests run only where links are
 * followed.
 */
#include "file_identity.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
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
    // The comparison must not depend on the order of its arguments.
    EXPECT_EQ(isSameFile(row.b, row.a), row.same);
  }
}

#ifndef _WIN32
// Files and links in a directory of the test's own.
class WriteTargets : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the fixture's tests apart.
    root_ = testing::TempDir() + "write_target_" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(::mkdir(root_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
    std::fclose(std::fopen(path("file").c_str(), "w"));
  }
  void TearDown() override {
    // "sub/up" goes before "sub", because a directory must be empty to be removed. Names a test
    // did not create just fail to be removed.
    for (const char* name : {"file", "hard", "soft", "dangling", "chain", "sub/up", "sub"}) {
      std::remove(path(name).c_str());
    }
    ::rmdir(root_.c_str());
  }
  std::string path(const std::string& name) const { return root_ + "/" + name; }
  bool same(const std::string& a, const std::string& b) const {
    return isSameTarget(writeTargetOf(path(a)), writeTargetOf(path(b)));
  }

  std::string root_;
};

TEST_F(WriteTargets, LinksOfEveryKindLeadToTheFileTheyName) {
  ASSERT_EQ(::link(path("file").c_str(), path("hard").c_str()), 0);
  ASSERT_EQ(::symlink("file", path("soft").c_str()), 0);
  // "new" is never created, so these links stay dangling and are compared by createdPath.
  ASSERT_EQ(::symlink("new", path("dangling").c_str()), 0);
  ASSERT_EQ(::symlink("dangling", path("chain").c_str()), 0);
  ASSERT_EQ(::symlink("../new", path("sub/up").c_str()), 0);
  EXPECT_TRUE(same("file", "hard"));
  EXPECT_TRUE(same("file", "soft"));
  // Writing through a dangling link creates its target.
  EXPECT_TRUE(same("dangling", "new"));
  // Two hops: "chain" to "dangling" to "new".
  EXPECT_TRUE(same("chain", "new"));
  EXPECT_TRUE(same("sub/up", "new"));
  // realpath turns both directories into the root, so the spellings meet in one path.
  EXPECT_TRUE(same("sub/../new", "./new"));
  EXPECT_FALSE(same("new", "other"));
  // One side has only an identity and the other only a createdPath, so neither comparison can
  // match.
  EXPECT_FALSE(same("file", "new"));
  // The directory is missing, so createdPath is empty and the target does not even equal itself.
  EXPECT_FALSE(same("missing/new", "missing/new"));
}
#endif

}  // namespace
}  // namespace host
