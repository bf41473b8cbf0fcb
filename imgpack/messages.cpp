/*
 * Builds the messages that carry a name, a token, a count or a value. The functions return the
 * text and leave printing to the caller; names and tokens go in byte for byte.
 */
#include "imgpack/messages.h"

#include <cstdio>

namespace imgpack::message {

std::string openFailed(std::string_view name) {
  return "\nfailed to open file " + std::string(name);
}

std::string createFailed(std::string_view name) {
  return "\nfailed to create file " + std::string(name);
}

std::string outputIsInput(std::string_view name) {
  return "\noutput file " + std::string(name) + " is also an input";
}

std::string readFailed(std::string_view name) {
  return "\nfailed to read file " + std::string(name);
}

std::string writeFailed(std::string_view name) {
  return "\nfailed to write file " + std::string(name);
}

std::string parseError(std::string_view token) { return "\nparse error at: " + std::string(token); }

// count is the total, not the excess: one entry too many reads "121 (maximum is 120)".
std::string tooManyEntries(std::size_t count, std::size_t maximum) {
  return "\ntoo many mapping entries: " + std::to_string(count) + " (maximum is " +
         std::to_string(maximum) + ")";
}

// Ends with a space and no line break, so that the values printed next stay on the section's line.
std::string processing(std::size_t count, std::string_view sectionName) {
  return "\nprocessing " + std::to_string(count) + " " + std::string(sectionName) + ": ";
}

// A 32-bit value never needs more than eight digits, so with the space and the terminator 10 of
// the 16 bytes are used; 42 gives "0000002A ".
std::string value(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X ", static_cast<unsigned>(value));
  return text;
}

}  // namespace imgpack::message
