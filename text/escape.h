#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The length of the well-formed UTF-8 sequence at the position (1 to 4), or 0 when the bytes
// there are not one: overlong forms, surrogates and code points past U+10FFFF included.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

bool isValidUtf8(std::string_view text);

// The text with each control byte (below 0x20, and 0x7F) and each byte that is not part of
// well-formed UTF-8 written as \xNN, so that a message shows what the file holds.
std::string escapeBytes(std::string_view text);

// The text with only the bytes that are not well-formed UTF-8 written as \xNN: what a JSON
// string can carry, for texts that are already escaped or may hold a line break.
std::string escapeInvalidUtf8(std::string_view text);

// The text with each control byte written as \xNN, and every other byte as it is: for a text in
// a console's code page, where bytes that are not UTF-8 are characters.
std::string escapeControls(std::string_view text);

// A word of the user's file as a message quotes it: in single quotes, escaped as above. A word
// longer than 120 bytes shows its start, "..." and its length.
std::string quoteWord(std::string_view word);

}  // namespace text
