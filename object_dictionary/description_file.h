#pragma once

#include <cstdint>
#include <string>

#include "dictionary_diagnostic.h"
#include "object_dictionary.h"

namespace od {

// Real device descriptions are well under 1 MiB; a larger file is refused, not read.
inline constexpr std::uint64_t kDescriptionSizeLimit = 64ull << 20;

// Why a description was not read; each program words it as it says such things.
enum class DescriptionReadError { openFailed, readFailed, tooLarge, outOfMemory };

// Reads the description file with that UTF-8 name in pieces, each read as it arrives, so that
// memory holds the dictionary and not the text. A regular file past the limit is refused before
// it is read, any other file as soon as it passes the limit; a directory cannot be read, on every
// host. fileName is the name the findings give.
bool readDescriptionFile(const std::string& name, const std::string& fileName,
                         ObjectDictionary* dictionary, Diagnostics* findings,
                         DescriptionReadError* error);

}  // namespace od
