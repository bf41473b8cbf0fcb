#pragma once

#include <string>

#include "image_head.h"

namespace imginfo {

// The header field by field, one line each: the field's name, its raw bytes in file order and
// what they mean; then one line per entry, the fill and the program binary. A field the file
// holds only in part shows the bytes there are; one beyond its end shows as missing. The name is
// printable already.
std::string listImage(const std::string& name, const ImageHead& head);

}  // namespace imginfo
