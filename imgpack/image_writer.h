#pragma once

#include <cstddef>
#include <cstdio>

#include "image_header.h"

namespace imgpack {

// The program binary is copied in blocks of this size: 512-byte blocks cost a pair of system calls
// per 4 KiB, several times the time of the copy itself.
inline constexpr std::size_t kCopyBlockSize = std::size_t{1} << 20;

// Which file failed while the image was written.
enum class ImageWriteError {
  binaryReadFailed,  // a read of the program binary failed: the image would be cut short
  imageWriteFailed,  // a write to the packed image, or its flush, failed
};

// Writes the header at the start of the image, then copies the program binary behind it, block
// by block, until a read gives less than a block; flushes the image. False when a read of the
// binary or a write to the image failed; error tells which.
bool writeImage(const image_format::ImageHeader& header, std::FILE* binary, std::FILE* image,
                ImageWriteError* error);

}  // namespace imgpack
