/*
 * Turns bytes that arrive in pieces into numbered lines. The first bytes gather in start_ until
 * decide picks the encoding; UTF-8 then goes straight to text, UTF-16 through decodeUtf16 first.
 * text holds back a closing run that begins with Ctrl-Z, and plainText cuts the rest into lines
 * that endLine hands to the handler. Whatever a piece leaves unfinished stays in members, so the
 * cuts between pieces don't change the lines. finish has to follow the last feed, or a short start
 * and an unended last line go unreported.
 */
#include "text_lines.h"

#include <algorithm>
#include <utility>

#include "wtf8.h"

namespace od {

namespace {

constexpr char kCtrlZ = '\x1A';

bool isAscii(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 0x01 && byte <= 0x7F;
}

// What may follow a Ctrl-Z that ends the file.
bool isTail(char c) { return c == kCtrlZ || c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

constexpr unsigned kReplacement = 0xFFFD;

}  // namespace

TextLines::TextLines(LineHandler handler, std::size_t keptLength)
    : handler_(std::move(handler)), keptLength_(keptLength) {}

void TextLines::feed(std::string_view bytes) {
  switch (encoding_) {
    case Encoding::unknown:
      start_.append(bytes);
      if (start_.size() >= 4) decide(false);
      break;
    case Encoding::utf8:
      text(bytes);
      break;
    case Encoding::utf16le:
    case Encoding::utf16be:
      decodeUtf16(bytes);
      break;
  }
}

void TextLines::finish() {
  if (encoding_ == Encoding::unknown) decide(true);
  // Half a unit or half a pair left over becomes one U+FFFD. It goes through text before heldTail_
  // is dropped, because it counts as text behind a held Ctrl-Z.
  if (!odd_.empty() || highSurrogate_ != 0) {
    decoded_.clear();
    host::appendWtf8(kReplacement, &decoded_);
    odd_.clear();
    highSurrogate_ = 0;
    text(decoded_);
  }
  // A held Ctrl-Z ends the file: it and what follows it are dropped.
  heldTail_.clear();
  // Tests the whole length, not line_, which stays empty when keptLength_ is 0. After a final line
  // end the length is 0, so no extra empty line is reported.
  if (lineLength_ != 0) endLine();
}

// Decides the encoding from the first bytes, then passes them on.
void TextLines::decide(bool atEnd) {
  if (start_.size() < 4 && !atEnd) return;
  std::string_view first = start_;
  encoding_ = Encoding::utf8;
  if (first.substr(0, 3) == "\xEF\xBB\xBF") {
    first.remove_prefix(3);
  } else if (first.substr(0, 2) == "\xFF\xFE") {
    encoding_ = Encoding::utf16le;
    first.remove_prefix(2);
  } else if (first.substr(0, 2) == "\xFE\xFF") {
    encoding_ = Encoding::utf16be;
    first.remove_prefix(2);
  } else if (first.size() >= 4 && isAscii(first[0]) && first[1] == 0 && isAscii(first[2]) &&
             first[3] == 0) {
    encoding_ = Encoding::utf16le;
  } else if (first.size() >= 4 && first[0] == 0 && isAscii(first[1]) && first[2] == 0 &&
             isAscii(first[3])) {
    encoding_ = Encoding::utf16be;
  }
  // A copy, because first points into start_, which is emptied next.
  const std::string rest(first);
  start_.clear();
  start_.shrink_to_fit();
  if (encoding_ == Encoding::utf8) {
    text(rest);
  } else {
    decodeUtf16(rest);
  }
}

void TextLines::decodeUtf16(std::string_view bytes) {
  const bool little = encoding_ == Encoding::utf16le;
  decoded_.clear();
  auto put = [&](unsigned char first, unsigned char second) {
    const unsigned a = first;
    const unsigned b = second;
    const unsigned unit = little ? (a | (b << 8)) : ((a << 8) | b);
    if (highSurrogate_ != 0) {
      const unsigned high = highSurrogate_;
      highSurrogate_ = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        host::appendWtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), &decoded_);
        return;
      }
      // The high surrogate had no partner; the unit that came instead is still handled below and
      // may itself open a pair.
      host::appendWtf8(kReplacement, &decoded_);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      host::appendWtf8(kReplacement, &decoded_);
    } else {
      host::appendWtf8(unit, &decoded_);
    }
  };
  std::size_t at = 0;
  if (!odd_.empty() && !bytes.empty()) {
    put(static_cast<unsigned char>(odd_[0]), static_cast<unsigned char>(bytes[0]));
    odd_.clear();
    at = 1;
  }
  for (; at + 1 < bytes.size(); at += 2) {
    put(static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1]));
  }
  if (at < bytes.size()) odd_.assign(1, bytes[at]);
  text(decoded_);
}

// UTF-8 text: holds back a Ctrl-Z for as long as only line ends and blanks follow it.
void TextLines::text(std::string_view utf8) {
  if (!heldTail_.empty()) {
    std::size_t tail = 0;
    while (tail < utf8.size() && isTail(utf8[tail])) ++tail;
    if (tail == utf8.size()) {
      heldTail_.append(utf8);
      return;
    }
    // More text follows: the Ctrl-Z is a byte of its line after all.
    std::string held;
    held.swap(heldTail_);
    plainText(held);
  }
  // Finds the closing run of tail characters, then the first Ctrl-Z in it. With "a\r\n\x1A" last
  // is 1 and ctrlZ is 3, so "a\r\n" goes on and only the Ctrl-Z is held.
  std::size_t last = utf8.size();
  while (last > 0 && isTail(utf8[last - 1])) --last;
  const std::size_t ctrlZ = utf8.find(kCtrlZ, last);
  if (ctrlZ == std::string_view::npos) {
    plainText(utf8);
    return;
  }
  plainText(utf8.substr(0, ctrlZ));
  heldTail_.assign(utf8.substr(ctrlZ));
}

void TextLines::plainText(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    // The flag outlives the call, so a CR LF split between two pieces still ends one line.
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (utf8[at] == '\n') {
        ++at;
        continue;
      }
    }
    std::size_t end = at;
    while (end < utf8.size() && utf8[end] != '\n' && utf8[end] != '\r') ++end;
    // Cannot wrap: line_ never grows past keptLength_. Bytes beyond the room are counted in
    // lineLength_ but not stored.
    const std::size_t room = keptLength_ - line_.size();
    line_.append(utf8.data() + at, std::min(end - at, room));
    lineLength_ += end - at;
    if (end == utf8.size()) return;
    afterCarriageReturn_ = utf8[end] == '\r';
    endLine();
    at = end + 1;
  }
}

void TextLines::endLine() {
  // The handler gets a view of line_, which is cleared right after, so it must copy what it keeps.
  handler_(line_, number_, lineLength_);
  ++number_;
  line_.clear();
  lineLength_ = 0;
}

}  // namespace od
