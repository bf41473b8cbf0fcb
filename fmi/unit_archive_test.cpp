/*
 * Writes real zips with libzip, unpacks them through unpackArchive and checks both the outcome and
 * what is left on disk. The fixture points TMPDIR at a directory of its own, so the private
 * directories are made there and can be counted once they are gone. The name check is also tested
 * by itself, without an archive.
 */
#include "unit_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fmi {
namespace {

// The mode is stored with the entry as a Unix file mode, so a test can pass off an entry as a link
// or a device.
struct Entry {
  std::string name;
  std::string bytes;
  mode_t mode = S_IFREG | 0644;
};

// A zip of the entries, written with libzip into the test's own directory.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fmi-archive-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ + "/tmp");
    // PrivateDirectory::create reads TMPDIR at each call, so this has to be set before a test
    // makes one.
    setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    std::filesystem::remove_all(root_);
  }

  std::string zipOf(const std::vector<Entry>& entries) {
    const std::string path = root_ + "/unit.zip";
    // ZIP_EXCL refuses a file that exists, and a test with several cases builds its zip at the
    // same path each time.
    std::filesystem::remove(path);
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    EXPECT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
      // The 0 leaves the bytes with the caller: libzip reads them when the archive is closed, so
      // the entries must live until then.
      zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
      const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      EXPECT_GE(index, 0) << entry.name;
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(entry.mode) << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
  }

  // What the private directories left under $TMPDIR.
  std::size_t leftBehind() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(root_ + "/tmp"))
      ++count;
    return count;
  }

  std::string root_;
};

TEST(EntryName, StaysInsideItsDirectory) {
  for (const char* name :
       {"modelDescription.xml", "binaries/linux64/m.so", "resources/", "a/b..c/d", "..x", "x.."})
    EXPECT_TRUE(isSafeEntryName(name)) << name;
  for (const char* name :
       {"", "/etc/passwd", "../x", "a/../../x", "a/..", "..", "./a", "a//b", "a\\..\\x", "//x"})
    EXPECT_FALSE(isSafeEntryName(name)) << name;
}

TEST_F(ArchiveTest, UnpacksFilesAndDirectories) {
  // No entry stands for "binaries" or "binaries/linux64", so unpacking has to make them from the
  // file's name.
  const std::string path = zipOf({{"modelDescription.xml", "<x/>"},
                                  {"resources/", "", S_IFDIR | 0755},
                                  {"binaries/linux64/m.so", "ELF"}});
  std::string unpacked;
  {
    PrivateDirectory directory;
    ASSERT_TRUE(directory.create());
    unpacked = directory.path();
    struct stat status;
    ASSERT_EQ(stat(unpacked.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    Problem problem;
    ASSERT_TRUE(unpackArchive(path, ArchiveLimits(), directory, &problem)) << problem.detail;
    std::ifstream file(unpacked + "/binaries/linux64/m.so");
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), "ELF");
    EXPECT_TRUE(std::filesystem::is_directory(unpacked + "/resources"));
  }
  // The inner block has ended, so the directory's destructor has run and the tree must be gone.
  EXPECT_FALSE(std::filesystem::exists(unpacked));
  EXPECT_EQ(leftBehind(), 0u);
}

struct RefusedCase {
  const char* what;
  std::vector<Entry> entries;
  ProblemKind kind;
  const char* detail;
};

TEST_F(ArchiveTest, RefusesEntriesThatLeaveOrExceedTheDirectory) {
  // Small enough to be passed by tiny entries: 4000 zeros exceed 1000 for one entry, two entries
  // of 800 each pass that but exceed 1500 together, and five entries exceed 4.
  ArchiveLimits limits;
  limits.entryBytes = 1000;
  limits.totalBytes = 1500;
  limits.entries = 4;
  const std::string zeros(4000, '\0');
  const std::string kilobyte(800, 'x');
  const RefusedCase cases[] = {
      {"parent", {{"ok.txt", "1"}, {"../x", "2"}}, ProblemKind::unsafeEntryName, "../x"},
      {"absolute", {{"/tmp/x", "2"}}, ProblemKind::unsafeEntryName, "/tmp/x"},
      {"link", {{"binaries", "/usr/lib", S_IFLNK | 0777}}, ProblemKind::linkEntry, "binaries"},
      {"device", {{"d", "", S_IFCHR | 0644}}, ProblemKind::linkEntry, "d"},
      // Compressed to a few bytes, unpacked past the limit.
      {"large entry", {{"zeros", zeros}}, ProblemKind::entryTooLarge, "zeros"},
      {"large whole", {{"a", kilobyte}, {"b", kilobyte}}, ProblemKind::archiveTooLarge, ""},
      {"many entries",
       {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}},
       ProblemKind::tooManyEntries,
       ""},
  };
  for (const RefusedCase& c : cases) {
    const std::string path = zipOf(c.entries);
    {
      // Lives in a block of its own so that it is removed before the count below. In the "parent"
      // case ok.txt is already unpacked when "../x" is refused, so the count also shows that a
      // half-unpacked unit is cleaned up.
      PrivateDirectory directory;
      ASSERT_TRUE(directory.create());
      Problem problem;
      EXPECT_FALSE(unpackArchive(path, limits, directory, &problem)) << c.what;
      EXPECT_EQ(problem.kind, c.kind) << c.what;
      EXPECT_EQ(problem.detail, c.detail) << c.what;
    }
    EXPECT_EQ(leftBehind(), 0u) << c.what;
    EXPECT_FALSE(std::filesystem::exists(root_ + "/x")) << c.what;
  }
}

TEST_F(ArchiveTest, RefusesWhatIsNotAZip) {
  const std::string path = root_ + "/unit.fmu";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // it is opened as a zip.
  std::ofstream(path) << "not a zip at all, but long enough to be looked at";
  PrivateDirectory directory;
  ASSERT_TRUE(directory.create());
  Problem problem;
  EXPECT_FALSE(unpackArchive(path, ArchiveLimits(), directory, &problem));
  EXPECT_EQ(problem.kind, ProblemKind::notArchive);
  // A missing file is told apart from a file that is not a zip. The same Problem is used again, so
  // its kind must be overwritten.
  EXPECT_FALSE(unpackArchive(root_ + "/none.fmu", ArchiveLimits(), directory, &problem));
  EXPECT_EQ(problem.kind, ProblemKind::cannotOpenArchive);
}

}  // namespace
}  // namespace fmi
