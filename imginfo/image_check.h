#pragma once

#include <string>
#include <vector>

#include "image_header_reader.h"

namespace imginfo {

// Every problem of the image, in the order of the file, each as the text of one line. Checks what
// the file holds even when it is short, so that one run reports everything at once. A file whose
// magic is wrong is no packed image: that is its one problem. A file whose
// magic is wrong is no packed image: that is its one problem.
std::vector<std::string> checkImage(const image_format::ImageHead& head);

}  // namespace imginfo
