/*
 * Checks writePlotFile against real files: the exact bytes it leaves, and which of its two errors
 * it reports.
 */
#include "plot_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vmmsim {
namespace {

class PlotFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory,
    // which TearDown removes whole.
    directory_ =
        std::filesystem::temp_directory_path() / ("plot_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Byte for byte, line ends included, and nothing left of a longer file it replaces.
TEST_F(PlotFile, WritesTheSvgAsItIsOverALongerFile) {
  const std::filesystem::path path = directory_ / "p.svg";
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  // The explicit length keeps the zero byte in the middle; without it the string would end there,
  // after 7 bytes.
  const std::string svg("<svg>\r\n\0</svg>\n", 16);
  host::IoResult error = host::IoResult::ok;
  ASSERT_TRUE(writePlotFile(path.string(), svg, &error));
  EXPECT_EQ(contentsOf(path), svg);
}

TEST_F(PlotFile, TellsAFileNotCreatedFromBytesNotWritten) {
  host::IoResult error = host::IoResult::ok;
  // The directory "none" is never created, so the file cannot be opened.
  EXPECT_FALSE(writePlotFile((directory_ / "none" / "p.svg").string(), "<svg/>", &error));
  EXPECT_EQ(error, host::IoResult::openFailed);

  // /dev/full opens but refuses the data. So short a text normally waits in the stream's buffer,
  // so the error shows only at the close.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  error = host::IoResult::ok;
  EXPECT_FALSE(writePlotFile("/dev/full", "<svg/>", &error));
  EXPECT_EQ(error, host::IoResult::writeFailed);
}

}  // namespace
}  // namespace vmmsim
