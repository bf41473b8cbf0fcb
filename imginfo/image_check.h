#pragma once

#include "dictionary_diagnostic.h"
#include "image_header_reader.h"

namespace imginfo {

// Appends every problem of the image, in the order of the file, each an error with the text of
// one line. Checks what the file holds even when it is short, so that one run reports everything
// at once. A file whose magic is wrong is no packed image: that is its one problem.
void checkImage(const image_format::ImageHead& head, od::Diagnostics* findings);

}  // namespace imginfo
