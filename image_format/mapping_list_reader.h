#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io_result.h"

namespace image_format {

// The values of the mapping list, sorted by section: 0 inputs, 1 outputs, 2 in-/outputs, each in
// the order of its tokens in the text.
using SectionLists = std::array<std::vector<std::uint32_t>, 3>;

// A mapping list is read with one read of at most this many bytes; the rest of a longer file is
// never looked at.
inline constexpr std::size_t kMappingTextSize = 2048;

// That one read, of a file opened in text mode. False on a read error; the text then holds what
// was read.
bool readMappingText(std::FILE* file, std::string* text);

// Opens the mapping list by its UTF-8 name in text mode and makes that one read. False when it
// cannot be opened or read.
bool readMappingFile(const std::string& name, std::string* text, host::IoResult* error);

// Tokenises a mapping list text at ";" and appends every number to the list of the section named by
// the most recent "in", "out" or "inout". The text ends at its first zero byte. A token that is no
// section keyword and no complete 32-bit number, a lone "$", and a number before the first section
// keyword stop the reading: the result is false and badToken holds the token, less a leading "$".
bool readMappingList(std::string_view text, SectionLists* lists, std::string* badToken);

// Reads one number token: "$" then base 16, otherwise base 10; leading white space, a sign and in
// base 16 a "0x" are allowed, and the digits must end the token. A "-" gives the two's complement.
bool parseMappingNumber(std::string_view token, std::uint32_t* value);

}  // namespace image_format
