#pragma once

#include <cstdint>
#include <string>

#include "native_file.h"

namespace imginfo {

// Real device descriptions are well under 1 MiB; a larger file is refused, not read into memory.
inline constexpr std::uint64_t kDescriptionSizeLimit = 64u << 20;

enum class DescriptionRead { ok, openFailed, readFailed, tooLarge, outOfMemory };

// Reads the whole description in binary mode: the reader itself copes with CR LF. A regular file
// past the limit is refused before it is read, any other file as soon as it passes the limit.
DescriptionRead readDescriptionFile(const host::NativePath& path, std::string* content);

}  // namespace imginfo
