#include "image_writer.h"

namespace imgpack {

namespace {

bool failWith(ImageWriteError failure, ImageWriteError* error) {
  *error = failure;
  return false;
}

}  // namespace

bool writeImage(const image_format::ImageHeader& header, std::FILE* binary, std::FILE* image,
                ImageWriteError* error) {
  if (std::fwrite(header.data(), 1, header.size(), image) != header.size()) {
    return failWith(ImageWriteError::imageWriteFailed, error);
  }
  // Static, so that the copy needs no allocation that could fail; memory stays the same however
  // long the binary is.
  static unsigned char block[kCopyBlockSize];
  std::size_t got = 0;
  // fread returns less than asked only at the end of the file or on a read error, never merely
  // because a pipe had less at hand.
  do {
    got = std::fread(block, 1, sizeof block, binary);
    if (std::fwrite(block, 1, got, image) != got) {
      return failWith(ImageWriteError::imageWriteFailed, error);
    }
  } while (got == sizeof block);
  // A read error ends the copy like the end of the file; an image cut short is no success.
  if (std::ferror(binary)) return failWith(ImageWriteError::binaryReadFailed, error);
  if (std::fflush(image) != 0 || std::ferror(image)) {
    return failWith(ImageWriteError::imageWriteFailed, error);
  }
  return true;
}

}  // namespace imgpack
