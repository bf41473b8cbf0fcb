/*
 * Makes bytes of unknown encoding fit to show in a message. utf8SequenceLength tells whether a
 * well-formed sequence starts at a position; isValidUtf8 and the shared loop in escape() move on
 * by its result. escapeBytes and escapeInvalidUtf8 differ only in the controls flag, while
 * escapeControls judges single bytes without decoding. Backslashes are not escaped, so the result
 * cannot always be turned back.
 */
#include "text/escape.h"

namespace text {

namespace {

unsigned char byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

bool isContinuation(std::string_view text, std::size_t at) {
  return at < text.size() && (byteAt(text, at) & 0xC0) == 0x80;
}

void appendHex(std::string& out, unsigned char byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

std::string escape(std::string_view text, bool controls) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = byteAt(text, at);
    const std::size_t length = utf8SequenceLength(text, at);
    // Only one byte is consumed here, so a good sequence after a broken one is found again: E2 82
    // 78 gives \xE2, \x82 and then x.
    if (length == 0 || (controls && (byte < 0x20 || byte == 0x7F))) {
      appendHex(out, byte);
      ++at;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace

// The position must lie inside the text, as the lead byte is read unchecked.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const unsigned char lead = byteAt(text, at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrowed for the edge cases
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which rely on the whole sequence lying inside the text.
  if (at + length > text.size()) return 0;
  const unsigned char second = byteAt(text, at + 1);
  // Both ranges lie within 0x80 to 0xBF, so this also proves a continuation byte. E0 9F BF fails
  // here, as 9F is below A0.
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(text, at + i)) return 0;
  }
  return length;
}

bool isValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string escapeBytes(std::string_view text) { return escape(text, true); }

std::string escapeInvalidUtf8(std::string_view text) { return escape(text, false); }

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      appendHex(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string quoteWord(std::string_view word) {
  // A word as long as a whole 16 MiB line would bury the message: its start tells enough.
  constexpr std::size_t kShown = 120;
  if (word.size() <= kShown) return "'" + escapeBytes(word) + "'";
  // word[cut] is the first byte left out. While it is a continuation byte the cut moves back, so
  // that no character is split.
  std::size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return "'" + escapeBytes(word.substr(0, cut)) + "...' (" + std::to_string(word.size()) +
         " bytes)";
}

}  // namespace text
