#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "private_directory.h"
#include "problem.h"

namespace fmi {

// What a unit's zip may hold: a model's library is megabytes, not gigabytes.
struct ArchiveLimits {
  std::uint64_t entryBytes = std::uint64_t{256} << 20;
  std::uint64_t totalBytes = std::uint64_t{1} << 30;
  std::uint64_t entries = 10000;
};

// Whether an entry's name stays inside the directory it is unpacked into: relative, without an
// empty, "." or ".." component and without a backslash (which another host reads as a separator).
// A trailing "/" (a directory entry) is allowed.
bool isSafeEntryName(std::string_view name);

// Unpacks every entry of the zip into `directory`. An entry with an unsafe name or that is a
// link ends it, and so does one past the limits, counted as it is unpacked as well as by what
// the headers claim. What was unpacked before stays for the directory to remove.
bool unpackArchive(const std::string& path, const ArchiveLimits& limits,
                   PrivateDirectory& directory, Problem* problem);

}  // namespace fmi
