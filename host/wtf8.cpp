/*
 * Converts between UTF-16 units and generalized UTF-8 in both directions, and replaces surrogates
 * where proper UTF-8 is needed. Encoding joins surrogate pairs and writes each code point through
 * appendWtf8. The two functions that read bytes share decodeEach, which steps through the input
 * with decodeAt and hands each code point to a visitor together with the bytes it came from.
 */
#include "wtf8.h"

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void appendWtf8(char32_t point, std::string* bytes) {
  if (point < 0x80) {
    bytes->push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    bytes->push_back(static_cast<char>(0xC0 | (point >> 6)));
    bytes->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    // The lead byte takes the top four bits and the others six each: U+6620 splits into 0110,
    // 011000 and 100000, giving E6 98 A0.
    bytes->push_back(static_cast<char>(0xE0 | (point >> 12)));
    bytes->push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    bytes->push_back(static_cast<char>(0xF0 | (point >> 18)));
    bytes->push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

namespace {

// The code point at bytes[at] and the number of its bytes; U+FFFD and 1 for a byte that begins
// none. Surrogates count as code points.
char32_t decodeAt(std::string_view bytes, std::size_t at, std::size_t* length) {
  *length = 1;
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return lead;
  std::size_t count = 0;
  char32_t point = 0;
  char32_t smallest = 0;
  // C0 and C1 are left out because they could only begin overlong forms of code points below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2, point = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3, point = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    return kReplacement;
  }
  if (bytes.size() - at < count) return kReplacement;
  for (std::size_t i = 1; i < count; ++i) {
    const auto next = static_cast<unsigned char>(bytes[at + i]);
    // The length is still 1 here, so decoding resumes right after the lead: E6 followed by "a"
    // gives U+FFFD and then "a".
    if ((next & 0xC0) != 0x80) return kReplacement;
    point = (point << 6) | (next & 0x3F);
  }
  // E0 80 AF comes to 0x2F, below the 0x800 that needs three bytes, and F4 90 80 80 comes to
  // 0x110000; both are refused.
  if (point < smallest || point > 0x10FFFF) return kReplacement;
  *length = count;
  return point;
}

// Hands each code point of the bytes to visit, with the bytes that hold it.
template <typename Visit>
void decodeEach(std::string_view bytes, Visit visit) {
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = 0;
    const char32_t point = decodeAt(bytes, at, &length);
    visit(point, bytes.substr(at, length));
    // decodeAt gives a length of at least 1, so the loop moves on even over invalid bytes.
    at += length;
  }
}

}  // namespace

std::string wtf8FromUtf16(std::u16string_view units) {
  std::string bytes;
  for (std::size_t at = 0; at < units.size(); ++at) {
    char32_t point = units[at];
    if (isLeadSurrogate(point) && at + 1 < units.size() && isTrailSurrogate(units[at + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      point = 0x10000 + ((point - 0xD800) << 10) + (units[at + 1] - 0xDC00);
      ++at;
    }
    appendWtf8(point, &bytes);
  }
  return bytes;
}

std::u16string utf16FromWtf8(std::string_view bytes) {
  std::u16string units;
  decodeEach(bytes, [&units](char32_t point, std::string_view) {
    if (point < 0x10000) {
      units.push_back(static_cast<char16_t>(point));
    } else {
      // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose top part 0x3D gives D83D and low
      // ten bits 0x200 give DE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    }
  });
  return units;
}

std::string withoutSurrogates(std::string_view bytes) {
  std::string text;
  decodeEach(bytes, [&text](char32_t point, std::string_view piece) {
    if (isLeadSurrogate(point) || isTrailSurrogate(point)) {
      appendWtf8(kReplacement, &text);
    } else {
      // Copies the source bytes, not the code point, so an invalid byte that decoded as U+FFFD
      // stays as it was.
      text.append(piece);
    }
  });
  return text;
}

}  // namespace host
