#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every text imgpack prints. Each begins with a line break instead of ending with one; only kDone
// ends with one as well. The texts are kept byte for byte: users' scripts and build logs match
// them.
namespace imgpack::message {

inline constexpr std::string_view kBanner = "\nVelmar Korvex Lite bin file packer 1.0";
inline constexpr std::string_view kUsage =
    "\nusage: imgpack bin-filename mapping-filename output-filename";

std::string openFailed(std::string_view name);
std::string createFailed(std::string_view name);
std::string outputIsInput(std::string_view name);
std::string readFailed(std::string_view name);
std::string writeFailed(std::string_view name);

inline constexpr std::string_view kEmptyMapping = "\nempty mapping file";
std::string parseError(std::string_view token);
std::string tooManyEntries(std::size_t count, std::size_t maximum);

// A section's line: "\nprocessing N NAME: ", then "VALUE " per value, eight upper-case hex digits.
std::string processing(std::size_t count, std::string_view sectionName);
std::string value(std::uint32_t value);
inline constexpr std::string_view kDone = "\ndone\n";

// An allocation failed: the run ends at once.
inline constexpr std::string_view kOutOfMemory = "\nout of memory";

}  // namespace imgpack::message
