#pragma once

#include <string>
#include <vector>

#include "image_header_reader.h"

namespace image_format {

// What is wrong with a packed image's header, for imginfo's findings and vmmsim's refusal.
enum class ImageProblemKind {
  notRegularFile,
  notAnImage,
  shortFile,
  wrongHeaderSize,
  tooManyCounts,
  reservedNotZero,
  wrongWidth,
  subindex255,
  fillNotZero,
};

struct ImageProblem {
  ImageProblemKind kind = ImageProblemKind::notAnImage;
  std::string sentence;  // as image_messages.h words it
};

// Every problem of the header, in the order of the file. Checks what the file holds even when it
// is short, so that one look reports everything at once. A file whose magic is wrong is no packed
// image: that is its one problem, after the one of a file that is not a regular file.
std::vector<ImageProblem> findImageProblems(const ImageHead& head);

}  // namespace image_format
