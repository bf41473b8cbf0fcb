/*
 * Runs writeImage on temporary files and on streams made to fail, and checks both the result and
 * what reached the image. The sizes lie around kCopyBlockSize, because the copy loop ends at the
 * first read that gives less than a block. The failure tests preset error to the value they do not
 * expect, so an error left unset shows.
 */
#include "image_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "test_streams.h"

namespace imgpack {
namespace {

// at * 7 alone repeats every 256 bytes, which would make all full copy blocks alike. The at / 251
// term makes them differ, so a repeated or swapped block is noticed.
std::string bytesOf(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>(at * 7 + at / 251);
  return bytes;
}

image_format::ImageHeader headerOf(unsigned char fill) {
  image_format::ImageHeader header;
  header.fill(fill);
  return header;
}

TEST(WriteImage, TheHeaderThenTheWholeBinary) {
  // No data, one short read, exactly one block (the next read gives 0), one byte over, and two
  // blocks with a rest.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1000}, kCopyBlockSize,
                                 kCopyBlockSize + 1, 2 * kCopyBlockSize + 488}) {
    const std::string binary = bytesOf(size);
    const host::File bin = test::temporaryFile(binary);
    const host::File image(std::tmpfile());
    ImageWriteError error = ImageWriteError::imageWriteFailed;
    ASSERT_TRUE(writeImage(headerOf(0xA5), bin.get(), image.get(), &error)) << size;
    const std::string written = test::contentOf(image.get());
    ASSERT_EQ(written.size(), image_format::kImageHeaderSize + size);
    EXPECT_EQ(written.substr(0, image_format::kImageHeaderSize),
              std::string(image_format::kImageHeaderSize, '\xA5'));
    // Compared inside EXPECT_TRUE, so a mismatch does not print up to 2 MiB of bytes.
    EXPECT_TRUE(written.substr(image_format::kImageHeaderSize) == binary) << size;
  }
}

TEST(WriteImage, AReadErrorOfTheBinaryFailsAfterWhatWasRead) {
  // Within the first block, at its end (the next read fails) and within a later one.
  for (const std::size_t readable :
       {std::size_t{0}, std::size_t{1000}, kCopyBlockSize, kCopyBlockSize + 700}) {
    const host::File bin = test::failingAfter(bytesOf(readable));
    const host::File image(std::tmpfile());
    ImageWriteError error = ImageWriteError::imageWriteFailed;
    EXPECT_FALSE(writeImage(headerOf(0), bin.get(), image.get(), &error)) << readable;
    EXPECT_EQ(error, ImageWriteError::binaryReadFailed) << readable;
    // What was read before the error is already in the image: 512 + 1000 = 1512 bytes for the
    // second size.
    EXPECT_EQ(test::contentOf(image.get()).size(), image_format::kImageHeaderSize + readable);
  }
}

TEST(WriteImage, AFailedWriteOfTheImageFails) {
  // The stream is unbuffered, so the header's fwrite already falls short, whatever the size of the
  // binary.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1000}}) {
    const host::File bin = test::temporaryFile(bytesOf(size));
    const host::File image = test::unwritable();
    ImageWriteError error = ImageWriteError::binaryReadFailed;
    EXPECT_FALSE(writeImage(headerOf(0), bin.get(), image.get(), &error)) << size;
    EXPECT_EQ(error, ImageWriteError::imageWriteFailed) << size;
  }
}

}  // namespace
}  // namespace imgpack
