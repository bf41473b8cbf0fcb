/*
 * Writes files of chosen sizes into a temporary directory and checks what readWholeFile returns
 * for them, then checks its errors for a missing name and for a directory. The fixture creates the
 * directory before each test and removes it with its contents afterwards.
 */
#include "whole_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
// The Windows runtime spells the call _getpid; the alias lets SetUp use one name on both
// platforms.
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per process and test: ctest runs the tests of this file side by side, and
    // other builds' runs may share the temporary directory.
    directory_ = std::filesystem::temp_directory_path() /
                 ("whole_file_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Creates a file of exactly size bytes and returns its name. The size is part of the name, so
  // different sizes within one test do not overwrite each other.
  std::string fileOf(std::size_t size) {
    const std::string name = (directory_ / ("f" + std::to_string(size))).string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the caller opens the file.
    std::ofstream(name, std::ios::binary) << std::string(size, 'x');
    return name;
  }

  std::filesystem::path directory_;
};

// Sizes around the 64 KiB pieces it reads in, against a limit of two pieces.
TEST_F(WholeFile, ReadsUpToTheLimitAndRefusesPastIt) {
  constexpr std::uint64_t kLimit = 2 * 65536;
  const struct {
    std::size_t size;
    bool read;
  } cases[] = {{0, true},          {1, true},          {65535, true},
               {65536, true},      {65537, true},      {kLimit, true},
               {kLimit + 1, true}, {3 * 65536, false}, {3 * 65536 + 1, false}};
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes;
    // Starts as a value other than the expected tooLarge, so the check below passes only if the
    // call has set it.
    host::WholeFileError error = host::WholeFileError::readFailed;
    EXPECT_EQ(host::readWholeFile(fileOf(c.size), kLimit, &bytes, &error), c.read) << c.size;
    if (c.read) {
      EXPECT_EQ(bytes.size(), c.size);
    } else {
      EXPECT_EQ(error, host::WholeFileError::tooLarge) << c.size;
    }
  }
}

TEST_F(WholeFile, TellsAFileThatCannotBeOpenedFromOneThatCannotBeRead) {
  std::vector<unsigned char> bytes;
  host::WholeFileError error = host::WholeFileError::readFailed;
  EXPECT_FALSE(host::readWholeFile((directory_ / "missing").string(), 100, &bytes, &error));
  EXPECT_EQ(error, host::WholeFileError::openFailed);
#ifndef _WIN32
  // Set to the other error first, so that a value left from the call above cannot pass. POSIX lets
  // a directory be opened for reading but fails the read itself; Windows differs, hence the guard.
  error = host::WholeFileError::openFailed;
  EXPECT_FALSE(host::readWholeFile(directory_.string(), 100, &bytes, &error));
  EXPECT_EQ(error, host::WholeFileError::readFailed);
#endif
}

}  // namespace
