#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image_head.h"

// The header field by field, one line each: the field's name, its raw bytes in file order and
// what they mean; then one line per entry, the fill and the program binary. A field the file
// holds only in part shows the bytes there are; one beyond its end shows as missing. Of a file
// that is no packed image (holdsMagic), only the header fields' raw bytes are listed.
std::string listImage(const std::string& name, const ImageHead& head);

// Bytes as " 4B 52 50 58": each with a blank before it, two upper-case hex digits.
std::string hexBytes(const std::vector<unsigned char>& bytes);

// Bytes as characters in quotes, with a blank before them: " \"KRPX\"". Bytes that are no
// printable ASCII character, quotes and backslashes show as ".".
std::string magicText(const std::vector<unsigned char>& bytes);

// Eight hexadecimal digits, upper case, as imgpack prints a value.
std::string hexWord(std::uint32_t value);
