#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The problems of a packed image's header, each the sentence that imginfo prints after
// "problem: " and vmmsim after "error: ", so that both say one thing the same way.
namespace image_format::message {

inline constexpr std::string_view kNotRegularFile = "not a regular file: its size is unknown";

inline std::string shortFile(std::uint64_t size) {
  return "file is " + std::to_string(size) + " bytes long, shorter than the 512-byte header";
}

// A file whose magic is wrong: its first bytes, raw and as characters.
inline std::string notAnImage(std::string_view rawBytes, std::string_view characters) {
  return "file is not a packed image: it begins with" + std::string(rawBytes) + " \"" +
         std::string(characters) + "\", not 4B 52 50 58 \"KRPX\"";
}

inline std::string wrongHeaderSize(std::uint32_t size) {
  return "header size is " + std::to_string(size) + ", not 512";
}

inline std::string tooManyCounts(std::uint64_t sum) {
  return "counts add up to " + std::to_string(sum) + ", more than the 120 entries the header holds";
}

inline std::string nonZeroReserved(std::size_t count, std::size_t length, std::size_t firstOffset) {
  return "reserved bytes are not zero: " + std::to_string(count) + " of " + std::to_string(length) +
         ", the first at offset " + std::to_string(firstOffset);
}

inline std::string nonZeroFill(std::size_t count, std::size_t length, std::size_t firstOffset) {
  return "fill bytes are not zero: " + std::to_string(count) + " of " + std::to_string(length) +
         ", the first at offset " + std::to_string(firstOffset);
}

inline std::string wrongWidth(std::size_t slot, unsigned width) {
  return "entry " + std::to_string(slot) + " has width " + std::to_string(width) +
         ", not 8, 16, 32 or 64";
}

inline std::string subindex255(std::size_t slot) {
  return "entry " + std::to_string(slot) + " has subindex 255";
}

}  // namespace image_format::message
