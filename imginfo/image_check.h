#pragma once

#include <string>
#include <vector>

#include "image_head.h"

namespace imginfo {

// Every problem of the image, in the order of the file, each as the text of one line. Checks what
// the file holds even when it is short, so that one run reports everything at once.
std::vector<std::string> checkImage(const ImageHead& head);

}  // namespace imginfo
